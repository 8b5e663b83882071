#!/usr/bin/env bash
# The whole CI run as a fresh machine meets it: a clean clone of HEAD, Qt for Windows not yet
# built, on two CPUs only. Prints the wall time of `.ci/run`. Not part of scripts/bench.sh: it
# takes most of an hour.
#   bench/ci-cold.sh [CPU list for taskset, default: the first two this shell may use]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/pairs.sh"
cpus=${1:-$(two_cpus)}
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null || true; rm -rf "$work"' EXIT
git clone -q "$root" "$work/clone"
mkdir "$work/qt"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg); CPUs $cpus; commit $(git -C "$work/clone" rev-parse --short HEAD)"
start=$(date +%s)
status=0
(cd "$work/clone" && CI=true QUENLO_QT_CACHE="$work/qt" taskset -c "$cpus" bash .ci/run) > "$work/ci.log" 2>&1 ||
  status=$?
seconds=$(($(date +%s) - start))
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
if [ "$status" -ne 0 ]; then
  tail -n 40 "$work/ci.log" >&2
  echo ".ci/run failed ($status) after $seconds s" >&2
  exit 1
fi
printf '.ci/run on 2 CPUs, Qt not cached: %d s (%d min %02d s); goal <= 45 min\n' \
  "$seconds" $((seconds / 60)) $((seconds % 60))
