#!/usr/bin/env bash
# Renders the windows to PNG files under the offscreen platform, for review:
#   tools/screenshots.sh [OUTPUT_FOLDER]     (default: build/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/screenshots}"
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target zanth-screenshots
QT_QPA_PLATFORM=offscreen build/src/ui/zanth-screenshots "$out"
