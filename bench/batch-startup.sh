#!/usr/bin/env bash
# The file checks of a batch run: zanth-run on a batch of N items in which each item's
# dynamical-variables file is the next item's impact file, so that every item is checked
# against every other item's inputs, found to clash and skipped, and nothing else runs.
# The time is that of the checks (and the program's start), one line per size.
#
#   bench/batch-startup.sh [ZANTH_RUN] [SIZES...]   (default: the build's, 100 1000)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
run=${1:-$root/build/src/cli/zanth-run}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(100 1000)
example="$root/examples/cu100-ar1kev"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$example"/{ar1kev.prj,cu100.trg,cu.mdl,cu100.run} "$scratch"
cd "$scratch"

for items in "${sizes[@]}"; do
  for ((k = 1; k <= items; k++)); do cp "$example/points.imp" "p$k.imp"; done
  awk -v n="$items" 'BEGIN { for (k = 1; k <= n; k++)
      printf "item %d\r\nar1kev.prj\r\ncu100.trg\r\ncu.mdl\r\ncu100.run\r\np%d.imp\r\ni%d.znt\r\np%d.imp\r\n",
             k, k, k, k % n + 1 }' >"batch-$items.txt"
  start=$(date +%s.%N)
  skipped=$("$run" --terse --batch "batch-$items.txt" 2>&1 >/dev/null | grep -c '^Skipped batch item' || true)
  end=$(date +%s.%N)
  awk -v n="$items" -v k="$skipped" -v s="$start" -v e="$end" \
    'BEGIN { printf "%5d items: %.3f s (%d skipped as clashes)\n", n, e - s, k }'
  rm -f p*.imp STATS.TXT
done
