#!/bin/sh
# Runs a cross-built test program under wine: CTest's emulator for the Windows build.
set -eu
command -v wine >/dev/null || { echo "wine is missing: run scripts/setup.sh" >&2; exit 1; }
: "${WINEPREFIX:?the Windows tests need their wine prefix (the wineprefix test makes it)}"
export WINEDEBUG=${WINEDEBUG:--all}
# What a test installs gets no menu entry or desktop link.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml,winemenubuilder.exe=}
# wine forgets the font substitute whenever LANG changes, so every run uses the prefix's own
# locale, the one it was made under (makeprefix.sh).
locale=C.UTF-8
[ ! -f "$WINEPREFIX/.quenlo-locale" ] || locale=$(cat "$WINEPREFIX/.quenlo-locale")
export LANG="$locale" LC_ALL="$locale"
program=$1
shift
case $(basename "$program") in
  tst_*.exe)
    # Under wine a console program's output reaches a terminal but not a pipe, so a Qt test
    # writes its log to a file that is shown afterwards.
    log=$(mktemp --suffix=.txt)
    status=0
    wine "$program" "$@" -o "$(winepath -w "$log" 2>/dev/null)",txt || status=$?
    cat "$log"
    rm -f "$log"
    exit "$status"
    ;;
  *) exec wine "$program" "$@" ;;
esac
