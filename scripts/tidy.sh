#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy over our own sources (src/ and the launcher's
# portable part), in parallel, from a build folder's compile_commands.json. Fails on any finding.
#   scripts/tidy.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/compile_commands.json" ] || cmake -S . -B "$build" -G Ninja >/dev/null
tidy=run-clang-tidy-14
command -v "$tidy" >/dev/null || tidy=run-clang-tidy
root=$(pwd)
start=$(date +%s)
report=$(mktemp)
trap 'rm -f "$report"' EXIT
status=0
"$tidy" -p "$build" -j "${QUENLO_TIDY_JOBS:-8}" -quiet "^$root/(src|launcher/src)/.*\.cpp$" 2>&1 |
  sed 's/\x1b\[[0-9;]*m//g' >"$report" || status=$?
if [ "$status" -ne 0 ] || grep -qE ': (warning|error): ' "$report"; then
  # Each finding once (a header's is met by every file that includes it), else the whole log.
  grep -E ': (warning|error): ' "$report" | sort -u >&2 || cat "$report" >&2
  echo "clang-tidy: findings above (.clang-tidy holds the checks)" >&2
  exit 1
fi
echo "clang-tidy: no findings ($(( $(date +%s) - start )) s)"
