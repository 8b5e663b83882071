#!/usr/bin/env bash
# Builds Quenlo and runs the whole test suite: once plain, once with ASan and UBSan, and the
# Windows build's tests under wine (Qt for Windows is built once and cached: qt-windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)

# Qt for Windows takes longest on a fresh machine (qt-windows.sh builds it once, then it is
# cached): it builds beside the Linux stages at the lowest priority, so it takes only the time
# they leave idle (downloads, links, tests that wait on wine) until they are done.
# In a process group of its own, so that a failure here stops its compilers too.
qtlog=$(mktemp)
set -m
# Its own lines (building, where its log is, done) show as they come.
nice -n 19 scripts/qt-windows.sh >/dev/null 2> >(tee "$qtlog" >&2) &
qt=$!
set +m
trap 'kill -- -$qt 2>/dev/null || true; rm -f "$qtlog"' EXIT

# The style first: it takes a second, and a finding fails the run like a broken test.
scripts/format.sh --check

# Warnings fail the build.
cmake --preset linux >/dev/null
cmake --build build -j "$jobs"
QUENLO_TIDY_JOBS=$jobs scripts/tidy.sh build
ctest --test-dir build --output-on-failure -j "$jobs"

cmake --preset asan >/dev/null
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs"

# A missing mingw or wine fails here, as any other missing tool does.
if kill -0 $qt 2>/dev/null; then
  echo "Waiting for Qt for Windows to build ($(grep -o 'log: [^)]*' "$qtlog" | head -n1 || true))"
  waited=0
  while kill -0 $qt 2>/dev/null; do
    sleep 5
    waited=$((waited + 5))
    if ((waited % 60 == 0)); then echo "  still building Qt for Windows: $((waited / 60)) min"; fi
  done
fi
if ! wait $qt; then
  cat "$qtlog" >&2
  exit 1
fi
QUENLO_NO_SETUP=1 scripts/build-windows.sh
ctest --test-dir build-windows --output-on-failure -j "$jobs"
