#!/usr/bin/env bash
# The Windows build under wine: quenlo.exe's size, and process start to the first window shown,
# against an empty Qt window .exe built with the same static Qt (paired runs, on Xvfb).
#   run.sh [ignored]    builds build-windows-bench/ (the cached Qt) first
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
. "$here/../preamble.sh"
command -v wine >/dev/null || { echo "wine missing: run scripts/setup.sh" >&2; exit 1; }
qt=$("$root/scripts/qt-windows.sh")
build=$root/build-windows-bench
(cd "$root" && QUENLO_QT_WINDOWS=$qt cmake --preset windows-bench >/dev/null)
cmake --build "$build" -j "$(nproc)" --target quenlo bench_startup_quenlo bench_startup_minimal >/dev/null

exe=$build/AppDir/quenlo.exe
size=$(stat -c %s "$exe")
echo "quenlo.exe: $size bytes ($(awk -v s="$size" 'BEGIN { printf "%.1f", s / 1048576 }') MB)"
summary_row "windows/quenlo.exe size" "$(awk -v s="$size" 'BEGIN { printf "%.1f MB", s / 1048576 }')" "<= 25 MB"

bench_display 'wineserver -k 2>/dev/null || true'
cp "$build/bench/startup/bench_startup_quenlo.exe" "$build/bench/startup/bench_startup_minimal.exe" "$work/"
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe= LANG=C.UTF-8 LC_ALL=C.UTF-8
wineboot -i >/dev/null 2>&1
# The prefix's server stays up between runs, as it does on a desktop where wine is in use.
wineserver -p 2>/dev/null || true
quenlo="wine '$work/bench_startup_quenlo.exe'"
minimal="wine '$work/bench_startup_minimal.exe' label"
for _ in 1 2; do eval "$quenlo"; eval "$minimal"; done >/dev/null 2>&1 # warm
pair_case "windows/start-up under wine vs empty window" "<= 1.5" 15 : "$quenlo" "$minimal"
