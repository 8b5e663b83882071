# Paired timing for the benchmark scripts (source it from bash).
#
#   pair_case NAME GOAL RUNS PREPARE OURS PEER
#
# runs PREPARE; OURS; PREPARE; PEER (the order swapped every other pair) RUNS times, each side
# timed as a whole process the same way, and reports the median of the pairs' ratios OURS/PEER
# with their minimum and maximum. PREPARE, OURS and PEER are shell commands (eval'd); PREPARE
# runs untimed before every side (empty it, drop caches ...). A line goes to stdout and a row
# to the summary file $BENCH_SUMMARY, which scripts/bench.sh prints as one table at the end.

: "${BENCH_SUMMARY:=/dev/null}"

# Seconds of one command, with its output thrown away (stderr kept).
time_side() {
    local start=$EPOCHREALTIME
    eval "$1" > /dev/null
    awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.6f\n", b - a }'
}

# Empties the page cache when the kernel lets us; says whether it did.
drop_caches() {
    sync
    { echo 3 > /proc/sys/vm/drop_caches; } 2> /dev/null
}
cold_allowed() { [ -w /proc/sys/vm/drop_caches ] && drop_caches; }

# Median, minimum and maximum of the numbers on stdin, one a line.
stats() {
    sort -g | awk '{ v[NR] = $1 } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.6f %.6f %.6f\n", m, v[1], v[NR] }'
}

pair_case() {
    local name=$1 goal=$2 runs=$3 prepare=$4 ours=$5 peer=$6
    local i a b ratios=() as=() bs=()
    for ((i = 0; i < runs; i++)); do
        if ((i % 2)); then
            eval "$prepare"; b=$(time_side "$peer")
            eval "$prepare"; a=$(time_side "$ours")
        else
            eval "$prepare"; a=$(time_side "$ours")
            eval "$prepare"; b=$(time_side "$peer")
        fi
        as+=("$a"); bs+=("$b")
        ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f\n", a / b }')")
    done
    local am bm r rmin rmax
    read -r am _ _ < <(printf '%s\n' "${as[@]}" | stats)
    read -r bm _ _ < <(printf '%s\n' "${bs[@]}" | stats)
    read -r r rmin rmax < <(printf '%s\n' "${ratios[@]}" | stats)
    printf '%-44s ours %9.4f s  peer %9.4f s  ratio %.2f (%.2f-%.2f, %d pairs)  goal %s\n' \
        "$name" "$am" "$bm" "$r" "$rmin" "$rmax" "$runs" "$goal"
    printf '%s\t%.4f s\t%.4f s\t%.2f\t%.2f-%.2f\t%s\n' "$name" "$am" "$bm" "$r" "$rmin" "$rmax" "$goal" >> "$BENCH_SUMMARY"
}

# A figure that is not a pair (memory, a single time): NAME VALUE GOAL.
summary_row() {
    printf '%s\t%s\t\t\t\t%s\n' "$1" "$2" "$3" >> "$BENCH_SUMMARY"
}

# CPUs this shell may run on, and a set of two of them for the 2-core runs.
cpus_allowed() { nproc; }
two_cpus() { python3 -c 'import os; print(",".join(map(str, sorted(os.sched_getaffinity(0))[:2])))'; }
