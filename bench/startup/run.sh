#!/usr/bin/env bash
# Start-up time and memory of the wizard against a minimal Qt Widgets window, under Xvfb on a
# free display: paired runs, each a whole process up to its window on the screen.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../preamble.sh"
command -v Xvfb >/dev/null || { echo "Xvfb missing (apt-get install xvfb)"; exit 0; }
bench_display
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run"
cp "$build/bench/startup/bench_startup_quenlo" "$work/"
minimal="$build/bench/startup/bench_startup_minimal"
quenlo="$work/bench_startup_quenlo"
for _ in 1 2 3; do "$minimal" label; "$quenlo"; done 2>/dev/null # warm
pair_case "start-up/empty window" "<= 1.15" 31 : "'$quenlo'" "'$minimal'"
pair_case "start-up/window with a label" "" 31 : "'$quenlo'" "'$minimal' label"
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }
ours=$(peak "$quenlo"); empty=$(peak "$minimal")
echo "memory when shown: quenlo $((ours / 1024)) MB, empty window $((empty / 1024)) MB"
summary_row "start-up memory/empty window" "$(awk -v a="$ours" -v b="$empty" 'BEGIN { printf "%.2f (%d / %d MB)", a / b, a / 1024, b / 1024 }')" "<= 1.15"
