#!/usr/bin/env bash
# Images written under wine by the Windows build's own writer, read by the host's readers:
# xorriso, 7-Zip and bsdtar extract them (compared byte for byte with the folder), isoinfo lists
# the Joliet tree, isovfy checks the structure.
#   imagereaders.sh <imagehelper.exe>    (WINEPREFIX set)
set -euo pipefail
helper=$1
work=$(mktemp -d)
trap 'chmod -R u+rwX "$work"; rm -rf "$work"' EXIT
export WINEDEBUG=-all

folder=$work/Диск
mkdir -p "$folder/Игры/Редактор текста" "$folder/Пустая папка" "$folder/Софт"
printf '[autorun]\r\nOPEN=Autorun.exe\r\n' > "$folder/AutoRun.inf"
head -c 300000 /dev/urandom > "$folder/Игры/Редактор текста/редактор.exe"
: > "$folder/Игры/пусто.txt"
head -c 4097 /dev/urandom > "$folder/Софт/ёлка.exe"
long=$(printf 'щ%.0s' $(seq 99)).exe
printf 'long' > "$folder/$long"
deep=$folder/$(printf 'д%d/' 0 1 2 3 4 5 6 7 8 9 0 1 2 3)
mkdir -p "$deep"
printf 'deep' > "$deep/f.txt"

timeout 300 wine "$helper" "$(winepath -w "$folder")" "$(winepath -w "$work/disc.iso")"
failed=0
check() { # <reader> <extracted folder>
  if diff -r "$folder" "$2" > "$work/diff" 2>&1; then
    echo "$1: the folder, byte for byte"
  else
    echo "$1: differs from the folder:"; head -20 "$work/diff"; failed=1
  fi
}
mkdir "$work/x" "$work/7" "$work/b"
xorriso -report_about SORRY -osirrox on -indev "$work/disc.iso" -extract / "$work/x" 2>/dev/null
check xorriso "$work/x"
7z x -y -bd -o"$work/7" "$work/disc.iso" > /dev/null
check 7z "$work/7"
bsdtar -xf "$work/disc.iso" -C "$work/b"
check bsdtar "$work/b"
if isoinfo -J -j cp1251 -f -i "$work/disc.iso" | iconv -f cp1251 -t utf-8 | grep -qx "/Софт/ёлка.exe;1"; then
  echo "isoinfo -J: Cyrillic names through Joliet"
else
  echo "isoinfo -J: /Софт/ёлка.exe missing"; failed=1
fi
if isovfy "$work/disc.iso" | grep -q "No errors found"; then echo "isovfy: no errors"; else echo "isovfy failed"; failed=1; fi
exit $failed
