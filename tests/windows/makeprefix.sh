#!/bin/sh
# Makes a wine prefix of the tests once (the Windows build's, the launcher's and the wine tests of
# the Linux build); later runs reuse it. Its programs run under LOCALE (C.UTF-8 when not given),
# which wine.sh reads back from the prefix.
#   makeprefix.sh PREFIX [LOCALE]
set -eu
prefix=$1
locale=${2:-C.UTF-8}
marker=$prefix/.quenlo-ready
fonts=/usr/share/fonts/truetype/liberation2
# The 64-bit probes need a 64-bit prefix: one made before wine64 was installed is made again.
[ ! -f "$prefix/system.reg" ] || grep -qx '#arch=win64' "$prefix/system.reg" || rm -rf "$prefix"
# A prefix made before the font folder was set is brought up to date.
[ -f "$marker" ] && grep -q '"QT_QPA_FONTDIR"' "$prefix/user.reg" && exit 0
[ -d "$fonts" ] || { echo "$fonts is missing: run scripts/setup.sh" >&2; exit 1; }
command -v wine >/dev/null || { echo "wine is missing: run scripts/setup.sh" >&2; exit 1; }
export WINEPREFIX=$prefix WINEDEBUG=-all LANG=$locale LC_ALL=$locale
# No Mono or Gecko to offer, and no menu entries or desktop links of the prefix's programs.
export WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=
mkdir -p "$prefix"
# The display's socket is Linux's abstract one only: no /tmp/.X11-unix left behind.
timeout 240 xvfb-run -a -s "-nolisten tcp -nolisten unix" wineboot -i
# Qt under wine sees fontconfig's fonts only; without a substitute, "MS Shell Dlg" (the dialog
# font Qt asks for) falls back to a serif face.
key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
for face in "MS Shell Dlg" "MS Shell Dlg 2"; do
  timeout 60 wine reg add "$key" /v "$face" /t REG_SZ /d "Liberation Sans" /f >/dev/null
done
# wine passes no QT_* variable of the host on to its programs; the prefix's own environment
# gives the tests Qt's offscreen platform.
timeout 60 wine reg add 'HKCU\Environment' /v QT_QPA_PLATFORM /t REG_SZ /d offscreen /f >/dev/null
# The offscreen platform reads fonts from a folder, not from Windows: the host's Liberation fonts,
# which have Arial's metrics, so a text measured here is as wide as on Windows.
timeout 60 wine reg add 'HKCU\Environment' /v QT_QPA_FONTDIR /t REG_SZ /d "$(winepath -w "$fonts")" /f >/dev/null
timeout 60 wineserver -w
test -f "$prefix/system.reg"
grep -q '"MS Shell Dlg"="Liberation Sans"' "$prefix/system.reg"
grep -q '"QT_QPA_PLATFORM"="offscreen"' "$prefix/user.reg"
grep -q '"QT_QPA_FONTDIR"' "$prefix/user.reg"
echo "$locale" >"$prefix/.quenlo-locale"
touch "$marker"
