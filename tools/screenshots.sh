#!/usr/bin/env bash
# Renders the windows to PNG files under the offscreen platform, for review:
#   tools/screenshots.sh [OUTPUT_FOLDER]     (default: build/screenshots)
# Among them: main-window-running.png (the progress field during a run of the example over
# 20 impact points), results-window.png (its table, summary and both plots after that run)
# and graph-8100-atoms.png (an 8100-atom slab drawn whole, with the scale bar).
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/screenshots}"
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "${ZANTH_JOBS:-4}" --target zanth-screenshots
QT_QPA_PLATFORM=offscreen build/src/ui/zanth-screenshots "$out"
