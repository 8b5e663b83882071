#!/usr/bin/env bash
# Builds Quenlo and starts the wizard.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target quenlo
exec build/AppDir/quenlo
