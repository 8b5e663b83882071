#!/usr/bin/env bash
# Builds Quenlo and starts the wizard. The set-up and the build are quiet: their logs are kept in
# build/run-setup.log and build/run-build.log and shown only when they fail.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build
QUENLO_SETUP_LOG=build/run-setup.log scripts/setup.sh --run
log=build/run-build.log
if ! { cmake --preset linux && cmake --build build --target quenlo; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "Build failed; the log is in $log" >&2
  exit 1
fi
exec build/AppDir/quenlo
