#!/bin/sh
# Usage: bench/catalogue/run.sh BUILD_DIR [records...]   (configured with -DQUENLO_BENCH=ON)
# One fresh process per size, so the first load of each is a first load; at the largest size the
# bytes per expanded record against the same records in a QStandardItemModel in a QTreeView
# (at most 200,000 of them: its bytes per record hardly change with the count).
set -eu
build=${1:?usage: $0 BUILD_DIR}
shift
[ $# -gt 0 ] || set -- 1000 10000 100000 1000000
cmake --build "$build" --target bench_catalogue >/dev/null
: "${BENCH_SUMMARY:=/dev/null}"
tool=$build/bench/catalogue/bench_catalogue
out=$build/catalogue-bench.out
for records in "$@"; do
    echo "== $records program records"
    XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$build} QT_QPA_PLATFORM=offscreen "$tool" "$records" > "$out"
    grep -v '^SUMMARY\|^BYTES' "$out"
    grep '^SUMMARY' "$out" | cut -f2- >> "$BENCH_SUMMARY"
    ours=$(grep '^BYTES' "$out" | cut -f2)
done
peerRecords=$records
[ "$peerRecords" -le 200000 ] || peerRecords=200000
XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$build} QT_QPA_PLATFORM=offscreen "$tool" --peer "$peerRecords" > "$out"
peer=$(grep '^BYTES' "$out" | cut -f2)
rm -f "$out"
echo "bytes per expanded record: ours $ours B ($records records), QStandardItemModel in a QTreeView $peer B ($peerRecords records)"
printf 'catalogue bytes per expanded record, %s records\t%s B\t%s B\t%s\t-\t<= 250 B\n' "$records" "$ours" "$peer" \
    "$(awk -v a="$ours" -v b="$peer" 'BEGIN { printf "%.2f", a / b }')" >> "$BENCH_SUMMARY"
