#!/usr/bin/env bash
# Builds quenlo.exe for 64-bit Windows into build-windows/AppDir/ (with EXE/Autorun.exe beside it).
# The static Qt it needs is built once and cached (scripts/qt-windows.sh).
#   scripts/build-windows.sh [cmake --build arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
[ -n "${QUENLO_NO_SETUP:-}" ] || scripts/setup.sh --windows
qt=$(scripts/qt-windows.sh)
# CMake keeps the Qt it found first: a build made with another Qt starts its cache afresh.
if [ -f build-windows/CMakeCache.txt ] && [ "$(cat build-windows/.quenlo-qt 2>/dev/null)" != "$qt" ]; then
  rm -f build-windows/CMakeCache.txt
fi
mkdir -p build-windows
echo "$qt" >build-windows/.quenlo-qt
QUENLO_QT_WINDOWS=$qt cmake --preset windows >/dev/null
cmake --build build-windows -j "${QUENLO_JOBS:-$(nproc)}" "$@"
