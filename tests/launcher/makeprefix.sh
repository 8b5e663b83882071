#!/bin/sh
# Makes the wine prefix of a build folder once; later runs reuse it.
set -eu
prefix=$1
# The 64-bit probes need a 64-bit prefix: one made before wine64 was installed is made again.
grep -qx '#arch=win64' "$prefix/system.reg" 2>/dev/null && exit 0
command -v wine >/dev/null || { echo "wine is missing: run scripts/setup.sh" >&2; exit 1; }
rm -rf "$prefix"
mkdir -p "$prefix"
WINEPREFIX=$prefix timeout 240 xvfb-run -a wineboot -i
WINEPREFIX=$prefix timeout 60 wineserver -w
test -f "$prefix/system.reg"
