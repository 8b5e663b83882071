#!/usr/bin/env bash
# Builds the packages: the Debian package and the portable archive into build/, the Windows
# installer and zip into build-windows/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --package
cmake --preset linux >/dev/null
cmake --build build --target package
# The Windows build makes its installer and zip with quenlo.exe.
scripts/build-windows.sh
