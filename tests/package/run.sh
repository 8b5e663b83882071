#!/usr/bin/env bash
# The packages as a user meets them.
#   run.sh BUILD_DIR CLOSEWINDOW
# .deb: built by CPack, checked by lintian, unpacked into a scratch root; the installed program
# runs as a user who may not write there and must keep "list" in ~/.config/quenlo/, reading the
# installed list until it has its own, and leave the scratch root's /usr unchanged.
# Archive: unpacked into a writable folder; the program keeps "list" beside itself.
set -euo pipefail

build=$(realpath "$1")
source=$(cd "$(dirname "$0")/../.." && pwd)
closewindow=$(realpath "$2")
title="Quenlo v1.1"

fail() { echo "FAIL: $*" >&2; exit 1; }

# nobody must reach the scratch, and our TMPDIR may lie in a folder only we may enter (a clone
# made with mktemp -d): as root it is made in /tmp, and removed again at the end.
tmp=${TMPDIR:-/tmp}
[ "$(id -u)" -ne 0 ] || tmp=/tmp
scratch=$(mktemp -d -p "$tmp" quenlo-package.XXXXXX)
trap 'chmod -R u+w "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
# The other user may not be able to enter the folder we were started in.
cd "$scratch"

# A user without write access to the installed files: nobody when we are root, else ourselves
# with the files made read-only.
if [ "$(id -u)" -eq 0 ]; then
  user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  owner=65534:65534
else
  user=()
  owner=$(id -u):$(id -g)
fi

# Starts a program as the user on a virtual display with a home of its own, closes its main
# window as the close box does and waits for it to end.
run_and_close() {
  local program=$1 home=$2
  # The display's socket is Linux's abstract one only: no /tmp/.X11-unix left behind.
  xvfb-run -a -s "-nolisten tcp -nolisten unix" bash -c '
    set -euo pipefail
    program=$1 home=$2 closewindow=$3 title=$4 owner=$5; shift 5
    cp "$XAUTHORITY" "$home/.Xauthority"
    mkdir -p -m 700 "$home/.runtime"
    chown -R "$owner" "$home"
    "$@" env -i HOME="$home" XAUTHORITY="$home/.Xauthority" XDG_RUNTIME_DIR="$home/.runtime" \
      DISPLAY="$DISPLAY" PATH=/usr/bin:/bin LANG=C.UTF-8 QT_QPA_PLATFORM=xcb "$program" &
    pid=$!
    if ! "$closewindow" "$title" 30; then
      kill "$pid" 2>/dev/null || true
      exit 1
    fi
    for _ in $(seq 300); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
      echo "the program did not end after its window was closed" >&2
      kill "$pid"
      exit 1
    fi
    wait "$pid"
  ' run "$program" "$home" "$closewindow" "$title" "$owner" "${user[@]}"
}

snapshot() { (cd "$1" && find . -printf '%p %y %m %U %s %T@ %l\n' | LC_ALL=C sort); }

(cd "$build" && cpack -G "DEB;TGZ" -B "$scratch/out" >"$scratch/cpack.log") \
  || { cat "$scratch/cpack.log" >&2; fail "cpack"; }
deb=$(echo "$scratch"/out/quenlo_*_amd64.deb)
tgz=$(echo "$scratch"/out/quenlo-*-linux-x86_64.tar.gz)
[ -f "$deb" ] || fail "no .deb among: $(ls "$scratch/out")"
[ -f "$tgz" ] || fail "no portable archive among: $(ls "$scratch/out")"

echo "== lintian"
# lintian leaves its work files in the temporary folder: one of the scratch's, removed with it.
lintian_home=$scratch/lintian
mkdir -m 700 "$lintian_home"
chown "$owner" "$lintian_home"
cp "$deb" "$lintian_home/"
chown "$owner" "$lintian_home/$(basename "$deb")"
"${user[@]}" env HOME="$lintian_home" TMPDIR="$lintian_home" lintian --fail-on error,warning --display-info \
  "$lintian_home/$(basename "$deb")" \
  || fail "lintian"

echo "== the installed program"
root=$scratch/root
mkdir "$root"
dpkg -x "$deb" "$root"
lib=$root/usr/lib/quenlo
desktop-file-validate "$root/usr/share/applications/quenlo.desktop" || fail "desktop-file-validate"
[ -L "$root/usr/bin/quenlo" ] || fail "/usr/bin/quenlo is not a link"
[ -f "$lib/list" ] && [ ! -s "$lib/list" ] || fail "the package's list is not an empty file"
[ -s "$lib/README.TXT" ] || fail "README.TXT missing"
[ "$(head -c 2 "$lib/EXE/Autorun.exe")" = MZ ] || fail "EXE/Autorun.exe is not a Windows program"
for size in 16x16 32x32 48x48 256x256; do
  [ -s "$root/usr/share/icons/hicolor/$size/apps/quenlo.png" ] || fail "icon $size missing"
done
[ -s "$root/usr/share/icons/hicolor/scalable/apps/quenlo.svg" ] || fail "scalable icon missing"
# The windows are laid out for Liberation Sans: without it labels are cut off.
dpkg-deb -f "$deb" Depends | grep -qw fonts-liberation2 || fail "the package does not depend on fonts-liberation2"
dpkg-deb -f "$deb" Depends | grep -qw libburn4 || fail "the package does not depend on libburn4, which the burn loads"
# The licence in the package and at the root say the same, word for word.
squeeze() { tr -s ' \n' '  ' | sed 's/^ *//;s/ *$//'; }
packaged=$(awk '/^License: MIT$/ { text = ""; next } { text = text $0 "\n" } END { printf "%s", text }' \
  "$root/usr/share/doc/quenlo/copyright" | sed 's/^ \.$//' | squeeze)
[ -n "$packaged" ] && [ "$packaged" = "$(sed '1,/^Copyright/d' "$source/LICENSE" | squeeze)" ] \
  || fail "packaging/copyright and LICENSE differ"

# Installed categories with bare LF line ends: a first start reads them, the save writes CR LF.
printf 'Games\nTools' >"$lib/list"
[ "$(id -u)" -eq 0 ] || chmod -R a-w "$root/usr"
before=$(snapshot "$root")

home=$scratch/home
mkdir "$home"
run_and_close "$root/usr/bin/quenlo" "$home" || fail "first run of the installed program"
saved=$home/.config/quenlo/list
[ -f "$saved" ] || fail "~/.config/quenlo/list was not written"
[ "$(od -An -c "$saved" | tr -s ' ')" = " G a m e s \r \n T o o l s \r \n" ] \
  || fail "~/.config/quenlo/list holds $(od -An -c "$saved")"
[ ! -e "$home/.config/quenlo/Size" ] || fail "Size was written without leaving page 4"

# Once the user has a list of their own, it is the one read.
printf 'Mine' >"$saved"
run_and_close "$root/usr/bin/quenlo" "$home" || fail "second run of the installed program"
[ "$(od -An -c "$saved" | tr -s ' ')" = " M i n e \r \n" ] \
  || fail "the user's own list was not the one read: $(od -An -c "$saved")"

[ "$before" = "$(snapshot "$root")" ] || {
  diff <(echo "$before") <(snapshot "$root") >&2 || true
  fail "the program changed files under the installed /usr"
}

echo "== the portable archive"
portable=$scratch/portable
mkdir "$portable"
tar -xzf "$tgz" -C "$portable"
folder=$(echo "$portable"/quenlo-*-linux-x86_64)
for f in quenlo EXE/Autorun.exe README.TXT list quenlo.desktop quenlo.png quenlo.svg LICENSE; do
  [ -e "$folder/$f" ] || fail "the archive lacks $f"
done
[ ! -s "$folder/list" ] || fail "the archive's list is not empty"
printf 'Games' >"$folder/list"
chown -R "$owner" "$portable"
home2=$scratch/home2
mkdir "$home2"
run_and_close "$folder/quenlo" "$home2" || fail "run of the portable program"
[ "$(od -An -c "$folder/list" | tr -s ' ')" = " G a m e s \r \n" ] \
  || fail "the portable list was not saved beside the program: $(od -An -c "$folder/list")"
[ ! -e "$home2/.config/quenlo" ] || fail "the portable program wrote into ~/.config/quenlo"
echo "package test passed"
