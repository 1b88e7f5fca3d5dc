#!/usr/bin/env bash
# Builds the program and runs the bundled example (Cu(100), 1 keV Ar, three impact
# points) through the headless runner. The log goes to stdout. The run happens in a
# copy of the example under build/example-run, so STATS.TXT and the output data files
# land there and the example folder stays as shipped.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh build >/dev/null
mkdir -p build/example-run
cp examples/cu100-ar1kev/* build/example-run/
cd build/example-run
exec ../src/cli/zanth-run ar1kev.prj cu100.trg cu.mdl cu100.run points.imp
