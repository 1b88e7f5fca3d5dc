#!/usr/bin/env bash
# zanth-impacts on a disordered top layer: 8190 Cu atoms on a 91 x 90 grid of 2.5 Å,
# each moved at random by up to 0.8 Å in x and y and 0.2 Å in z, so that no vector maps
# the layer onto itself. Prints the time zanth-impacts takes to find that it has no
# surface cell (a refusal, status 1) and its reason.
#
#   bench/impacts-disordered.sh [ZANTH_IMPACTS] [ATOMS]   (default: the build's, 8190)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
impacts=${1:-$root/build/src/impacts/zanth-impacts}
atoms=${2:-8190}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
awk -v n="$atoms" 'BEGIN { srand(7); for (k = 0; k < n; k++)
    printf "%.4f %.4f %.4f 29 63.546\r\n", (k % 91) * 2.5 + (rand() - 0.5) * 1.6,
           int(k / 91) * 2.5 + (rand() - 0.5) * 1.6, (rand() - 0.5) * 0.4 }' >"$scratch/layer.trg"
start=$(date +%s.%N)
status=0
"$impacts" -n 10 -o "$scratch/points.imp" "$scratch/layer.trg" 2>"$scratch/err.txt" || status=$?
end=$(date +%s.%N)
awk -v n="$atoms" -v s="$start" -v e="$end" -v st="$status" \
  'BEGIN { printf "%d disordered atoms: %.3f s, status %d\n", n, e - s, st }'
cat "$scratch/err.txt"
