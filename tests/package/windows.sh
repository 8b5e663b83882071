#!/usr/bin/env bash
# The Windows packages as a user meets them, under wine in a fresh 64-bit prefix.
#   windows.sh SETUP.exe PORTABLE.zip CLOSEWINDOW MARKERDLL64
# Installer: a silent install, its files, Start-menu shortcut and Uninstall key; the installed
# program runs with Program Files not writable and keeps "list" in %APPDATA%\Quenlo; a silent
# uninstall leaves nothing under Program Files and the user's %APPDATA%\Quenlo alone. The
# installer's own window, page by page: its finish page starts the program through the shell,
# as the user, so it keeps "list" in %APPDATA%\Quenlo.
# Zip: unpacked into a writable folder; the program keeps "list" beside itself, and loads none of
# the DLLs planted beside it, even with wine told to prefer native DLLs as Windows does.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
setup=$(realpath "$1")
zip=$(realpath "$2")
closewindow=$(realpath "$3")
markerdll=$(realpath "$4")
title="Quenlo v1.1"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quenlo'

fail() { echo "FAIL: $*" >&2; exit 1; }

# nobody must reach the scratch, and our TMPDIR may lie in a folder only we may enter (a clone
# made with mktemp -d): as root it is made in /tmp, and removed again at the end.
tmp=${TMPDIR:-/tmp}
[ "$(id -u)" -ne 0 ] || tmp=/tmp
scratch=$(mktemp -d -p "$tmp" quenlo-winpackage.XXXXXX)
xvfb=""
cleanup() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  chmod -R u+w "$scratch" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
chmod 755 "$scratch"
cd "$scratch"
cp "$setup" "$zip" "$markerdll" "$scratch/"
markerdll=$scratch/$(basename "$markerdll")
setup=$scratch/$(basename "$setup")
zip=$scratch/$(basename "$zip")

# Root writes through any permission: the program runs as nobody, so that a read-only Program
# Files is read-only for it too.
if [ "$(id -u)" -eq 0 ]; then
  user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chown 65534:65534 "$scratch" "$setup" "$zip"
else
  user=()
fi

# A display of our own for the whole test, on Linux's abstract socket only (no /tmp/.X11-unix).
Xvfb -displayfd 3 -nolisten tcp -nolisten unix -screen 0 1024x768x24 3>"$scratch/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || fail "Xvfb did not start"
display=:$(cat "$scratch/display")

prefix=$scratch/prefix
home=$scratch/home
overrides="mscoree,mshtml,winemenubuilder.exe="
winedebug=-all
# wine's server folder goes to TMPDIR: the user's home here, removed with the scratch folder.
as_user() {
  "${user[@]}" env -i HOME="$home" TMPDIR="$home" DISPLAY="$display" PATH=/usr/bin:/bin LANG=C.UTF-8 \
    WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG="$winedebug" WINEDLLOVERRIDES="$overrides" "$@"
}
"${user[@]}" mkdir -m 700 "$home"
as_user timeout 240 wineboot -i >/dev/null 2>&1 || fail "wineboot"
as_user wineserver -w

drive_c=$prefix/drive_c
program_files="$drive_c/Program Files/Quenlo"
shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quenlo.lnk"
appdata=$(echo "$drive_c"/users/*/AppData/Roaming)
[ -d "$appdata" ] || fail "no AppData\\Roaming in the prefix"

# Starts a program under wine, closes its main window as the close box does and waits until
# wine has nothing left running. What wine says goes to $2 (default: nowhere).
run_and_close() {
  as_user wine "$1" >"${2:-/dev/null}" 2>&1 &
  local pid=$!
  if ! DISPLAY=$display "$closewindow" "$title" 60; then
    kill "$pid" 2>/dev/null || true
    as_user wineserver -k || true
    return 1
  fi
  wait "$pid" || true
  as_user timeout 60 wineserver -w
}

snapshot() { (cd "$1" && find . -printf '%p %y %m %s %T@\n' | LC_ALL=C sort); }
query() { as_user wine reg query "$key" /v "$1" /reg:64 2>/dev/null | tr -d '\r' | awk -v v="$1" '$1 == v { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'; }

echo "== silent install"
# What wine says stays out of the way unless the install fails.
as_user timeout 120 wine "$setup" /S >"$scratch/install.log" 2>&1 || {
  cat "$scratch/install.log" >&2
  fail "the silent install failed"
}
as_user timeout 60 wineserver -w
for f in quenlo.exe EXE/Autorun.exe README.TXT list uninstall.exe; do
  [ -f "$program_files/$f" ] || fail "Program Files\\Quenlo lacks $f"
done
[ ! -s "$program_files/list" ] || fail "the installed list is not empty"
[ "$(head -c 2 "$program_files/quenlo.exe")" = MZ ] || fail "quenlo.exe is not a Windows program"
cmp -s "$program_files/README.TXT" "$here/../../doc/README.TXT" || fail "README.TXT differs"
[ -f "$shortcut" ] || fail "no Start-menu shortcut Quenlo"
[ "$(query DisplayName)" = "Quenlo 1.1" ] || fail "DisplayName: $(query DisplayName)"
[ "$(query DisplayVersion)" = "1.1" ] || fail "DisplayVersion: $(query DisplayVersion)"
[ "$(query Publisher)" = "The Quenlo developers" ] || fail "Publisher: $(query Publisher)"
[ "$(query DisplayIcon)" = 'C:\Program Files\Quenlo\quenlo.exe,0' ] || fail "DisplayIcon: $(query DisplayIcon)"
[ "$(query UninstallString)" = '"C:\Program Files\Quenlo\uninstall.exe"' ] \
  || fail "UninstallString: $(query UninstallString)"
size=$(query EstimatedSize)
[ -n "$size" ] && [ $((size)) -ge $(($(du -sk "$program_files" | cut -f1) / 2)) ] \
  || fail "EstimatedSize $size against $(du -sk "$program_files" | cut -f1) KB on disk"

echo "== the installed program, Program Files not writable"
printf 'Games\r\n' >"$scratch/installed-list"
"${user[@]}" cp "$scratch/installed-list" "$program_files/list"
chmod -R a-w "$program_files"
before=$(snapshot "$program_files")
run_and_close 'C:\Program Files\Quenlo\quenlo.exe' || fail "the installed program did not show and close its window"
[ "$before" = "$(snapshot "$program_files")" ] || {
  diff <(echo "$before") <(snapshot "$program_files") >&2 || true
  fail "the program wrote into Program Files"
}
[ -f "$appdata/Quenlo/list" ] || fail "%APPDATA%\\Quenlo\\list was not written"
[ "$(od -An -c "$appdata/Quenlo/list" | tr -s ' ')" = " G a m e s \r \n" ] \
  || fail "%APPDATA%\\Quenlo\\list holds $(od -An -c "$appdata/Quenlo/list")"
chmod -R u+w "$program_files"

echo "== silent uninstall"
as_user timeout 120 wine 'C:\Program Files\Quenlo\uninstall.exe' /S >/dev/null 2>&1 || fail "the silent uninstall failed"
as_user timeout 60 wineserver -w
[ ! -e "$program_files" ] || fail "left under Program Files: $(cd "$program_files" && find . | tr '\n' ' ')"
[ ! -e "$shortcut" ] || fail "the Start-menu shortcut stayed"
[ -z "$(query DisplayName)" ] || fail "the Uninstall key stayed"
[ -f "$appdata/Quenlo/list" ] || fail "the uninstaller removed the user's %APPDATA%\\Quenlo"

echo "== the installer's window: the finish page starts the program as the user"
# No window manager: the keys go to the installer's window itself. Enter presses each page's
# default button: Next, Install, Next, then Finish with "Run Quenlo 1.1" checked.
press() { DISPLAY=$display xdotool key --window "$installer" Return 2>/dev/null; }
rm -rf "$appdata/Quenlo"
as_user wine "$setup" >/dev/null 2>&1 &
setup_pid=$!
installer=$(DISPLAY=$display timeout 60 xdotool search --sync --name "^Quenlo 1.1 Setup$" | head -1) \
  || fail "the installer's window did not show"
press; sleep 1; press
for _ in $(seq 120); do [ -f "$program_files/uninstall.exe" ] && break; sleep 0.5; done
[ -f "$program_files/uninstall.exe" ] || fail "the installer's window installed nothing"
sleep 2; press; sleep 1
"${user[@]}" cp "$scratch/installed-list" "$program_files/list"
chmod -R a-w "$program_files"
before=$(snapshot "$program_files")
press
DISPLAY=$display "$closewindow" "$title" 60 || fail "the finish page did not start the program"
wait "$setup_pid" || true
as_user timeout 60 wineserver -w
[ "$before" = "$(snapshot "$program_files")" ] || fail "the program started by the installer wrote into Program Files"
[ "$(od -An -c "$appdata/Quenlo/list" 2>/dev/null | tr -s ' ')" = " G a m e s \r \n" ] \
  || fail "the program started by the installer did not keep list in %APPDATA%\\Quenlo"
chmod -R u+w "$program_files"
as_user timeout 120 wine 'C:\Program Files\Quenlo\uninstall.exe' /S >/dev/null 2>&1 || fail "the second uninstall failed"
as_user timeout 60 wineserver -w
rm -rf "$appdata/Quenlo"

echo "== the portable zip"
portable=$drive_c/portable
"${user[@]}" mkdir "$portable"
"${user[@]}" unzip -q "$zip" -d "$portable"
folder=$(echo "$portable"/quenlo-*-windows-x64)
for f in quenlo.exe EXE/Autorun.exe README.TXT list; do
  [ -f "$folder/$f" ] || fail "the zip lacks $f"
done
[ ! -s "$folder/list" ] || fail "the zip's list is not empty"
"${user[@]}" cp "$scratch/installed-list" "$folder/list"
run_and_close "C:\\portable\\$(basename "$folder")\\quenlo.exe" || fail "the portable program did not show and close its window"
[ "$(od -An -c "$folder/list" | tr -s ' ')" = " G a m e s \r \n" ] \
  || fail "the portable list was not saved beside the program: $(od -An -c "$folder/list")"
[ ! -e "$appdata/Quenlo" ] || fail "the portable program wrote into %APPDATA%\\Quenlo"

echo "== DLLs planted beside the portable program"
# The DLLs quenlo.exe imports or loads itself, each a marker that leaves <name>.loaded beside
# itself when loaded; wine is told to prefer a native DLL of those names, as Windows does.
planted="AUTHZ USERENV dwmapi shcore version UxTheme WINMM WTSAPI32 NETAPI32 d3d9 d3d11 dxgi imm32
  advapi32 comdlg32 gdi32 mpr ole32 oleaut32 shell32 shlwapi user32 ws2_32 setupapi"
for dll in $planted; do "${user[@]}" cp "$markerdll" "$folder/$dll.dll"; done
overrides="$(echo $planted | tr ' ' ',')=n,b;mscoree,mshtml,winemenubuilder.exe="
winedebug=+loaddll
run_and_close "C:\\portable\\$(basename "$folder")\\quenlo.exe" "$scratch/loaddll.log" \
  || fail "the portable program did not show and close its window beside the planted DLLs"
winedebug=-all
overrides="mscoree,mshtml,winemenubuilder.exe="
grep -aq 'Loaded L".*quenlo.exe"' "$scratch/loaddll.log" || fail "wine's +loaddll log shows no start of quenlo.exe"
loaded=$(cd "$folder" && ls -- *.loaded 2>/dev/null || true)
from_folder=$(grep -a 'Loaded L"' "$scratch/loaddll.log" | grep -ai 'portable' | grep -avi 'quenlo.exe"' || true)
[ -z "$loaded$from_folder" ] || fail "quenlo.exe loaded planted DLLs: ${loaded//$'\n'/ } ${from_folder}"
echo "windows package test passed"
