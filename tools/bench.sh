#!/usr/bin/env bash
# Prints how the cost grows with the target: copper (100) slabs of 500, 2000, 4000 and
# 8000 atoms (tools/copper-slab.sh), struck by the bundled example's 1 keV argon at its
# first impact point, with its model and run file. Per slab: the partner rebuild, the
# force step per step and per listed pair, a whole trajectory per atom-step; then the
# growth of the rebuild from 2000 to 8000 atoms, and the peak resident memory of
# zanth-run on the 8000-atom slab with 150 partners per row.
#     bash tools/bench.sh [REPETITIONS]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh build >/dev/null
repetitions="${1:-5}"
example=examples/cu100-ar1kev
slabs=$(mktemp -d)
trap 'rm -rf "$slabs"' EXIT

# cells x cells x 10 layers: 2 atoms per cell and layer.
for size in "5 5" "10 10" "10 20" "20 20"; do
  read -r x y <<<"$size"
  bash tools/copper-slab.sh "$x" "$y" 10 >"$slabs/cu-$((2 * x * y * 10)).trg"
done
head -n 1 "$example/points.imp" >"$slabs/first.imp"

build/bench/scaling_bench --repetitions "$repetitions" "$example/ar1kev.prj" "$example/cu.mdl" \
  "$example/cu100.run" "$slabs/first.imp" \
  "$slabs/cu-500.trg" "$slabs/cu-2000.trg" "$slabs/cu-4000.trg" "$slabs/cu-8000.trg"

# Peak memory with a generous partner limit: rows take room by the pairs found, not by the limit.
sed 's/^100 max. number of collision partners/150 max. number of collision partners/' \
  "$example/cu100.run" >"$slabs/partners150.run"
cp "$example/ar1kev.prj" "$example/cu.mdl" "$slabs/"
# Read by /usr/bin/time from zanth-run itself (a forking interpreter's reading starts at the
# interpreter's own size).
peak=$(cd "$slabs" && /usr/bin/time -f %M "$OLDPWD/build/src/cli/zanth-run" --terse ar1kev.prj \
  cu-8000.trg cu.mdl partners150.run first.imp 2>&1 >/dev/null | tail -n 1)
awk -v kib="$peak" 'BEGIN { printf "peak resident memory of zanth-run, 8000 atoms, 150 partners: %.1f MiB\n", kib / 1024 }'
