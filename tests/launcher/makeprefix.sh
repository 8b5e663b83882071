#!/bin/sh
# Makes the wine prefix of a build folder once; later runs reuse it.
set -eu
prefix=$1
[ -f "$prefix/system.reg" ] && exit 0
command -v wine >/dev/null || { echo "wine is missing: run scripts/setup.sh" >&2; exit 1; }
mkdir -p "$prefix"
WINEPREFIX=$prefix timeout 240 xvfb-run -a wineboot -i
WINEPREFIX=$prefix timeout 60 wineserver -w
test -f "$prefix/system.reg"
