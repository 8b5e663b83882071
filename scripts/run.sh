#!/usr/bin/env bash
# Builds Quenlo and starts the wizard. The build is quiet: its log is kept in build/run-build.log
# and shown only when the build fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --run
mkdir -p build
log=build/run-build.log
if ! { cmake --preset linux && cmake --build build --target quenlo; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "Build failed; the log is in $log" >&2
  exit 1
fi
exec build/AppDir/quenlo
