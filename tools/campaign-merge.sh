#!/usr/bin/env bash
# Merges the slices in OUT/slices into OUT/results.csv, OUT/emitted.csv and, when the
# run file samples, OUT/dynvars.znt: the files of the whole run. zanth-merge checks that
# the slices come from the same inputs and cover the whole impact file.
#
#   campaign-merge.sh OUT
set -euo pipefail
source "$(dirname "$0")/campaign-common.sh"

if [ $# -ne 1 ]; then
  echo "usage: campaign-merge.sh OUT" >&2
  exit 2
fi
out=$1
slices=("$out"/slices/*/)
if [ ! -d "${slices[0]}" ]; then
  echo "campaign-merge: no slices in $out/slices" >&2
  exit 1
fi
merge=$(zanth_merge)

arguments=(--results "$out/results.csv")
for s in "${slices[@]}"; do arguments+=("${s}results.csv"); done
arguments+=(--emitted "$out/emitted.csv")
for s in "${slices[@]}"; do arguments+=("${s}emitted.csv"); done
# With sampling mode 0 no slice writes a dynamical-variables file.
if [ -e "${slices[0]}dynvars.znt" ]; then
  arguments+=(--dynvars "$out/dynvars.znt")
  for s in "${slices[@]}"; do arguments+=("${s}dynvars.znt"); done
fi
exec "$merge" "${arguments[@]}"
