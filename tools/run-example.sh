#!/usr/bin/env bash
# Builds the program and runs the bundled example (Cu(100), 1 keV Ar, three impact
# points) through the headless runner; the log goes to stdout, STATS.TXT and the
# output data files into examples/cu100-ar1kev.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh build >/dev/null
cd examples/cu100-ar1kev
exec ../../build/src/cli/zanth-run ar1kev.prj cu100.trg cu.mdl cu100.run points.imp
