#!/usr/bin/env bash
# Usage: bench/launcher/run.sh BUILD_DIR
# Autorun.exe under wine, start to window against a minimal Win32 window program built the same
# way (paired, alternating order): 3 programs, and 10,000 programs with icons of their own, to
# the window and to the whole tree filled; then 100,000 programs in as many categories against
# 100,000 in one; --list of 10,000. Figures only.
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
cmake --build "$build" --target quenlo_launcher >/dev/null
exe=$build/AppDir/EXE/Autorun.exe
helpers=$build/launcher/win32

export WINEPREFIX=$build/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= LANG=C.UTF-8
sh "$here/../../tests/windows/makeprefix.sh" "$WINEPREFIX"

echo "Autorun.exe size: $(stat -c %s "$exe") bytes"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
disc() { mkdir -p "$work/$1" && cp "$exe" "$work/$1/"; }
disc small; disc icons; disc spread; disc one
mkdir -p "$work/minimal" && cp "$helpers/minimalwindow.exe" "$work/minimal/"

records() { # COUNT CATEGORY-FORMAT
  python3 - "$@" <<'PY'
import sys
n, category = int(sys.argv[1]), sys.argv[2]
sys.stdout.buffer.write(b"".join(
    b"Program %d\r\n\t%s\\Program %d\\program.exe\r\n\tSER-%d\r\n" % (i, (category % i if "%" in category else category).encode(), i, i)
    for i in range(n)))
PY
}
records 3 Games >"$work/small/Files.txt"
# 10,000 programs, each with an icon and a version resource (hard links of one test program).
records 10000 Games >"$work/icons/Files.txt"
for ((i = 0; i < 10000; i++)); do
  mkdir -p "$work/icons/Games/Program $i"
  ln "$helpers/described.exe" "$work/icons/Games/Program $i/program.exe" 2>/dev/null ||
    cp "$helpers/described.exe" "$work/icons/Games/Program $i/program.exe"
done
records 100000 'C%d' >"$work/spread/Files.txt"
records 100000 Games >"$work/one/Files.txt"

# Both sides, and the wineserver they share, on the same two CPUs.
. "$here/../pairs.sh"
timeout 1800 taskset -c "$(two_cpus)" xvfb-run -a -s "-screen 0 1024x768x24" bash "$here/startup.sh" "$work" \
  "${LAUNCHER_RUNS:-11}"
