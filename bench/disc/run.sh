#!/usr/bin/env bash
# The disc image writer against `xorriso -as mkisofs -J -R -o` on the same folder, warm cache,
# paired runs in alternating order, median of several: (a) about 1 GB in 10,000 files on all
# cores, (b) the same on two cores (taskset -c 0,1); then the peak memory of both on a tree of
# 100,000 small files.
# Usage: bench/disc/run.sh <build folder> [repetitions, default 5]
# The build needs -DQUENLO_BENCH=ON. The data and images go into a temporary folder inside the
# build folder (on disk, not tmpfs) and are removed afterwards.
set -euo pipefail

build=$(cd "${1:?usage: run.sh <build folder> [repetitions]}" && pwd)
reps=${2:-5}
tool="$build/bench/disc/bench_disc_image"
[[ -x $tool ]] || { echo "missing $tool: configure with -DQUENLO_BENCH=ON and build bench_disc_image" >&2; exit 1; }
command -v xorriso >/dev/null || { echo "xorriso is missing (scripts/setup.sh installs it)" >&2; exit 1; }

work=$(mktemp -d "$build/discbench.XXXXXX")
trap 'rm -rf "$work"' EXIT
if [[ $(stat -f -c %T "$work") == tmpfs ]]; then
    echo "$work is on tmpfs; put the build folder on a disk" >&2
    exit 1
fi

now() { date +%s%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

ours_once() { # <prefix...> <folder>: seconds of build + write
    local folder=${*: -1}
    rm -f "$work/ours.iso"; sync
    "${@:1:$#-1}" "$tool" write "$folder" "$work/ours.iso" | awk '{ print $1 }'
}
xorriso_once() { # <prefix...> <folder>: seconds of the whole xorriso process
    local folder=${*: -1} start
    rm -f "$work/xorriso.iso"; sync
    start=$(now)
    "${@:1:$#-1}" xorriso -as mkisofs -quiet -J -R -V Bench -o "$work/xorriso.iso" "$folder" 2>/dev/null
    awk -v a="$start" -v b="$(now)" 'BEGIN { printf "%.4f\n", (b - a) / 1e9 }'
}

run_case() { # <name> <folder> <prefix...>
    local name=$1 folder=$2 ours=() theirs=()
    shift 2
    ours_once "$@" "$folder" > /dev/null
    xorriso_once "$@" "$folder" > /dev/null
    for ((i = 0; i < reps; i++)); do
        if ((i % 2)); then
            theirs+=("$(xorriso_once "$@" "$folder")"); ours+=("$(ours_once "$@" "$folder")")
        else
            ours+=("$(ours_once "$@" "$folder")"); theirs+=("$(xorriso_once "$@" "$folder")")
        fi
    done
    local a b
    a=$(printf '%s\n' "${ours[@]}" | median)
    b=$(printf '%s\n' "${theirs[@]}" | median)
    printf '%-34s ours %8.3f s   xorriso %8.3f s   ratio %.2f\n' "$name" "$a" "$b" "$(awk -v a="$a" -v b="$b" 'BEGIN { print a / b }')"
    echo "    ours:    ${ours[*]}"
    echo "    xorriso: ${theirs[*]}"
    echo "    images:  $(stat -c %s "$work/ours.iso") and $(stat -c %s "$work/xorriso.iso") bytes"
}

echo "making the data in $work ..."
"$tool" make "$work/gb" 10000 1000 2>/dev/null
"$tool" make "$work/many" 100000 200 2>/dev/null
sync
echo "load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"

echo "median of $reps paired runs, warm cache; ratio = ours / xorriso (goal: at most 1.0)"
run_case "1 GB, 10,000 files" "$work/gb" env
run_case "1 GB, 10,000 files, 2 cores" "$work/gb" taskset -c 0,1

echo "peak memory (maximum resident set), 100,000 files of 200 MB in all:"
ours_kb=$("$tool" write "$work/many" "$work/ours.iso" | awk '{ print $2 }')
rm -f "$work/ours.iso"
xorriso_kb=$( { /usr/bin/time -f %M xorriso -as mkisofs -quiet -J -R -o "$work/xorriso.iso" "$work/many" 2>&1 >/dev/null; } | tail -1)
printf '    ours %d MB   xorriso %d MB\n' $((ours_kb / 1024)) $((xorriso_kb / 1024))
