#!/usr/bin/env bash
# Formats every C++ file of ours with the project's .clang-format, in place.
#   scripts/format.sh          reformat
#   scripts/format.sh --check  change nothing; list what would move and fail if anything would
set -euo pipefail
cd "$(dirname "$0")/.."
format=clang-format-14
command -v "$format" >/dev/null || format=clang-format

# Tracked files and new ones not yet added, as they stand in the working tree.
mapfile -d '' files < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h')
[ "${#files[@]}" -gt 0 ] || exit 0

if [ "${1:-}" = "--check" ]; then
  report=$(mktemp)
  trap 'rm -f "$report"' EXIT
  if ! printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P 8 "$format" --dry-run --Werror 2>"$report"; then
    grep -E '^[^ ].*: error:' "$report" | cut -d: -f1 | sort -u | sed 's/^/not formatted: /' >&2
    echo "Run scripts/format.sh to format them." >&2
    exit 1
  fi
else
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P 8 "$format" -i
fi
