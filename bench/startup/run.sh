#!/usr/bin/env bash
# Start-up time of the wizard against a minimal Qt Widgets program, under Xvfb, same run.
set -euo pipefail
build=$1
command -v hyperfine >/dev/null || { echo "hyperfine missing (apt-get install hyperfine)"; exit 0; }
command -v Xvfb >/dev/null || { echo "Xvfb missing (apt-get install xvfb)"; exit 0; }
appdir=$(mktemp -d)
: > "$appdir/list"
cp "$build/bench/startup/bench_startup_quenlo" "$appdir/"
Xvfb :97 -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb; rm -rf "$appdir"' EXIT
sleep 1
DISPLAY=:97 hyperfine -N --warmup 5 --runs 40 --export-json "$appdir/startup.json" \
  "$build/bench/startup/bench_startup_minimal" "$appdir/bench_startup_quenlo"
python3 - "$appdir/startup.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
minimal, quenlo = r[0]["median"], r[1]["median"]
print(f"median start-up: minimal {minimal*1000:.1f} ms, quenlo {quenlo*1000:.1f} ms, ratio {quenlo/minimal:.2f}")
PY
