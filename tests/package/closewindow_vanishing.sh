#!/usr/bin/env bash
# closewindow keeps looking while windows vanish under it: it must time out with its own
# message, not be ended by an X error.
#   closewindow_vanishing.sh CLOSEWINDOW FLICKERWINDOWS
set -euo pipefail
closewindow=$1 flicker=$2
out=$(mktemp)
trap 'rm -f "$out"' EXIT
set +e
xvfb-run -a -s "-nolisten tcp" bash -c '"$1" 8 & sleep 0.5; "$2" "no such window" 4; rc=$?; wait; exit $rc' \
  _ "$flicker" "$closewindow" >"$out" 2>&1
rc=$?
set -e
cat "$out"
if grep -q "X Error" "$out"; then
  echo "FAIL: closewindow was ended by an X error"
  exit 1
fi
if [ "$rc" -ne 1 ] || ! grep -q 'no window "no such window"' "$out"; then
  echo "FAIL: closewindow exited with $rc instead of timing out"
  exit 1
fi
echo "closewindow skipped the vanished windows"
