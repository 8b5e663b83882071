#!/bin/sh
# Inside a display: start-to-window times (warm: one wineserver kept running) and --list.
set -eu
launcher=$1 small=$2 minimal=$3 runs=$4
wineserver -p
timeout 120 wine "$minimal" & sleep 3; kill $! 2>/dev/null || true

# Milliseconds from starting the program until its window is mapped.
shown() {
  class=$(basename "$1" | tr 'A-Z' 'a-z')
  start=$(date +%s%N)
  timeout 60 wine "$1" &
  pid=$!
  until xdotool search --onlyvisible --class "$class" >/dev/null 2>&1; do sleep 0.005; done
  end=$(date +%s%N)
  kill $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  while xdotool search --onlyvisible --class "$class" >/dev/null 2>&1; do sleep 0.05; done
  echo $(((end - start) / 1000000))
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

rm -f /tmp/quenlo-bench-$$.*
i=0
while [ $i -lt "$runs" ]; do
  shown "$minimal" >>/tmp/quenlo-bench-$$.minimal
  shown "$launcher" >>/tmp/quenlo-bench-$$.launcher
  shown "$small" >>/tmp/quenlo-bench-$$.small
  i=$((i + 1))
done
m=$(median </tmp/quenlo-bench-$$.minimal)
l=$(median </tmp/quenlo-bench-$$.launcher)
s=$(median </tmp/quenlo-bench-$$.small)
ratio() { awk "BEGIN {printf \"%.2f\", $1 / $2}"; }
echo "start to window, median of $runs warm runs (minimal window program: ${m} ms):"
echo "  Autorun.exe, 3 programs:      ${s} ms, ratio $(ratio "$s" "$m")"
echo "  Autorun.exe, 10,000 programs: ${l} ms, ratio $(ratio "$l" "$m")"
rm -f /tmp/quenlo-bench-$$.*

if command -v hyperfine >/dev/null; then
  hyperfine --warmup 2 --runs 10 -N "timeout 60 wine $launcher --list" 2>&1 | sed -n '1,3p'
else
  start=$(date +%s%N); timeout 60 wine "$launcher" --list >/dev/null; end=$(date +%s%N)
  echo "--list of 10,000 records: $(((end - start) / 1000000)) ms"
fi
wineserver -k
