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
# Both sides on the same two CPUs.
pin="taskset -c $(two_cpus)"
minimal="$pin $build/bench/startup/bench_startup_minimal"
quenlo="$pin $work/bench_startup_quenlo"
for _ in 1 2 3; do $minimal label; $quenlo; done 2>/dev/null # warm
pair_case "start-up/empty window" "<= 1.10" 31 : "$quenlo" "$minimal"
pair_case "start-up/window with a label" "" 31 : "$quenlo" "$minimal label"
# Resident memory 3 s after the window shows: the median of 5 runs of each, interleaved.
ours=() empty=()
for _ in 1 2 3 4 5; do
    ours+=("$(QUENLO_BENCH_RSS_AFTER=3 $quenlo 2>/dev/null)")
    empty+=("$(QUENLO_BENCH_RSS_AFTER=3 $minimal 2>/dev/null)")
done
ours=$(printf '%s\n' "${ours[@]}" | stats | cut -d' ' -f1)
empty=$(printf '%s\n' "${empty[@]}" | stats | cut -d' ' -f1)
echo "memory 3 s after the window shows: quenlo ${ours%.*} kB, empty window ${empty%.*} kB"
summary_row "start-up memory 3 s after shown/empty window" "$(awk -v a="$ours" -v b="$empty" 'BEGIN { printf "%.2f (%.1f / %.1f MB)", a / b, a / 1024, b / 1024 }')" "<= 1.15"
