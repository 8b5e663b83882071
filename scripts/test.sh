#!/usr/bin/env bash
# Builds Quenlo and runs the whole test suite: once plain, once with ASan and UBSan, and the
# Windows build's tests under wine (Qt for Windows is built once and cached: qt-windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)

# The style first: it takes a second, and a finding fails the run like a broken test.
scripts/format.sh --check

# Warnings fail the build.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENLO_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
QUENLO_TIDY_JOBS=$jobs scripts/tidy.sh build
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUENLO_SANITIZE=ON -DQUENLO_WERROR=ON >/dev/null
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs"

# A missing mingw or wine fails here, as any other missing tool does.
QUENLO_NO_SETUP=1 scripts/build-windows.sh
ctest --test-dir build-windows --output-on-failure -j "$jobs"
