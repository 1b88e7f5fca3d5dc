#!/usr/bin/env bash
# Builds the program and runs the bundled example through the headless runner.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh build >/dev/null
./build/src/cli/zanth-run
