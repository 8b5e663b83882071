#!/bin/sh
# Usage: bench/launcher/run.sh BUILD_DIR
# Autorun.exe under wine: its size, start to window against a minimal Win32 window program
# built the same way, and --list on a catalogue of 10,000 programs. Figures only.
set -eu
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
cmake --build "$build" --target quenlo_launcher >/dev/null
exe=$build/AppDir/EXE/Autorun.exe
minimal=$build/launcher/win32/minimalwindow.exe

export WINEPREFIX=$build/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= LANG=C.UTF-8
sh "$here/../../tests/launcher/makeprefix.sh" "$WINEPREFIX"

echo "Autorun.exe size: $(stat -c %s "$exe") bytes"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/disc" "$work/minimal"
cp "$exe" "$work/disc/"
cp "$minimal" "$work/minimal/"
# 10,000 program records, as the wizard writes them.
i=0
while [ $i -lt 10000 ]; do
  printf 'Program %d\r\n\tGames\\Program %d\\program.exe\r\n\tSER-%d\r\n' $i $i $i
  i=$((i + 1))
done >"$work/disc/Files.txt"

# The same start with a catalogue of three programs.
mkdir -p "$work/small"
cp "$exe" "$work/small/"
head -c 200 "$work/disc/Files.txt" | head -n 9 >"$work/small/Files.txt"

timeout 900 xvfb-run -a -s "-screen 0 1024x768x24" sh "$here/startup.sh" \
  "$work/disc/Autorun.exe" "$work/small/Autorun.exe" "$work/minimal/minimalwindow.exe" 15
