#!/usr/bin/env bash
# Start-up time of the wizard against a minimal Qt Widgets program, under Xvfb, same run.
set -euo pipefail
build=$1
command -v hyperfine >/dev/null || { echo "hyperfine missing (apt-get install hyperfine)"; exit 0; }
command -v Xvfb >/dev/null || { echo "Xvfb missing (apt-get install xvfb)"; exit 0; }
appdir=$(mktemp -d)
: > "$appdir/list"
cp "$build/bench/startup/bench_startup_quenlo" "$appdir/"
# A free display of its own: others may run displays on this machine too.
exec 3> "$appdir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb; rm -rf "$appdir"' EXIT
until [ -s "$appdir/display" ]; do sleep 0.1; done
display=:$(head -n1 "$appdir/display")
DISPLAY=$display hyperfine -N --warmup 5 --runs 40 --export-json "$appdir/startup.json" \
  "$build/bench/startup/bench_startup_minimal" "$build/bench/startup/bench_startup_minimal label" \
  "$appdir/bench_startup_quenlo"
python3 - "$appdir/startup.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
minimal, label, quenlo = (x["median"] for x in r)
print(f"median start-up: empty window {minimal*1000:.1f} ms, window with a label {label*1000:.1f} ms, "
      f"quenlo {quenlo*1000:.1f} ms")
print(f"ratio against the empty window {quenlo/minimal:.2f}, against the window with a label {quenlo/label:.2f}")
PY
