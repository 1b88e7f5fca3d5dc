#!/usr/bin/env bash
# One slice of an impact campaign: impact lines FIRST .. FIRST+COUNT-1, run by
# zanth-run --impacts in a folder of its own (STATS.TXT goes to the current folder),
# with its results and emitted tables, its output data files, its log (log.txt) and its
# messages (err.txt). The status is zanth-run's: a slice that stopped early still
# leaves files that the merge needs, so the merge decides.
#
#   campaign-slice.sh OUT FIRST COUNT PRJ TRG MDL RUN IMP
set -euo pipefail
source "$(dirname "$0")/campaign-common.sh"

if [ $# -ne 8 ]; then
  echo "usage: campaign-slice.sh OUT FIRST COUNT PRJ TRG MDL RUN IMP" >&2
  exit 2
fi
out=$1 first=$2 count=$3
shift 3
inputs=()
for f in "$@"; do inputs+=("$(absolute "$f")"); done
run=$(zanth_run)

dir=$(slice_dir "$out" "$first")
mkdir -p "$dir"
cd "$dir"
status=0
"$run" --terse --impacts "$first:$count" --results results.csv --emitted emitted.csv \
  "${inputs[@]}" inivars.znt dynvars.znt >log.txt 2>err.txt || status=$?
exit "$status"
