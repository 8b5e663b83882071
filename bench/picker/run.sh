#!/usr/bin/env bash
# The folder list and the picker window on folders of 100 to 50,000 sub-folders.
set -euo pipefail
QT_QPA_PLATFORM=offscreen "$1/bench/picker/bench_picker"
