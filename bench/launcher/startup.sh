#!/usr/bin/env bash
# Inside a display: start-to-window times, paired and alternating (warm: one wineserver kept
# running), then --list. Each side starts the program and stops timing when its window is mapped.
set -euo pipefail
work=$1 runs=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../pairs.sh"
wineserver -p
timeout 120 wine "$work/minimal/minimalwindow.exe" >/dev/null 2>&1 & sleep 3; kill $! 2>/dev/null || true

pidfile=$work/shown.pid
# Starts a program and returns once its window is mapped (the program keeps running).
shown() {
  local class
  class=$(basename "$1" | tr 'A-Z' 'a-z')
  timeout 120 wine "$1" >/dev/null 2>&1 &
  echo "$! $class" >"$pidfile"
  until xdotool search --onlyvisible --class "$class" >/dev/null 2>&1; do sleep 0.005; done
}
# Ends the program the last side started, untimed, before the next side.
settle() {
  [ -f "$pidfile" ] || return 0
  local pid class
  read -r pid class <"$pidfile"
  kill "$pid" 2>/dev/null || true
  while xdotool search --onlyvisible --class "$class" >/dev/null 2>&1; do sleep 0.05; done
  rm -f "$pidfile"
}

# Starts the launcher with --filled and returns when it has closed itself: its tree then holds
# every program, with the icons of those it shows.
filled() {
  timeout 120 wine "$1" --filled >/dev/null 2>&1
}

minimal="shown $work/minimal/minimalwindow.exe"
pair_case "launcher, 3 programs / minimal window" "<= 1.25" "$runs" settle "shown $work/small/Autorun.exe" "$minimal"
pair_case "launcher, 10,000 with icons / minimal window" "<= 1.25" "$runs" settle "shown $work/icons/Autorun.exe" "$minimal"
pair_case "launcher, 10,000 with icons, tree full / minimal window" "<= 2.0" "$runs" settle \
  "filled $work/icons/Autorun.exe" "$minimal"
pair_case "launcher, 100k categories / 100k in one" "<= 1.5" "$(((runs + 1) / 2))" settle \
  "shown $work/spread/Autorun.exe" "shown $work/one/Autorun.exe"
settle

start=$EPOCHREALTIME
timeout 60 wine "$work/icons/Autorun.exe" --list >/dev/null
list=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", b - a }')
echo "--list of 10,000 records: $list s"
summary_row "launcher --list, 10,000 records" "$list s" ""
wineserver -k
