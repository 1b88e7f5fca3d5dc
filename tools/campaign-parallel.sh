#!/usr/bin/env bash
# An impact campaign on all cores of this machine with GNU parallel: the impact file
# split into slices, each slice run by zanth-run --impacts in OUT/slices/FIRST, and the
# slices merged into OUT/results.csv, OUT/emitted.csv and OUT/dynvars.znt, which are
# the files of the serial run.
#
#   campaign-parallel.sh [-j JOBS] [-n SIZE] [-o OUT] PRJ TRG MDL RUN IMP
#
#   -j JOBS  slices run at once (default: the number of cores)
#   -n SIZE  impact points per slice (default: about four slices per job, for balance)
#   -o OUT   the campaign's folder (default: campaign); it must not hold slices yet
set -euo pipefail
source "$(dirname "$0")/campaign-common.sh"

usage() {
  echo "usage: campaign-parallel.sh [-j JOBS] [-n SIZE] [-o OUT] PRJ TRG MDL RUN IMP" >&2
  exit 2
}
jobs=$(nproc)
size=""
out=campaign
while getopts "j:n:o:" option; do
  case $option in
    j) jobs=$OPTARG ;;
    n) size=$OPTARG ;;
    o) out=$OPTARG ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ $# -eq 5 ] || usage
[[ $jobs =~ ^[1-9][0-9]*$ ]] || usage
[ -z "$size" ] || [[ $size =~ ^[1-9][0-9]*$ ]] || usage
for f in "$@"; do
  [ -f "$f" ] || { echo "campaign-parallel: $f not found" >&2; exit 1; }
done
command -v parallel >/dev/null || { echo "campaign-parallel: GNU parallel is not installed" >&2; exit 1; }
zanth_run >/dev/null

points=$(impact_points_at_most "$5")
if [ -z "$size" ]; then
  size=$(( (points + 4 * jobs - 1) / (4 * jobs) ))
fi
if [ -e "$out/slices" ]; then
  echo "campaign-parallel: $out already holds slices; remove them or choose another -o" >&2
  exit 1
fi
mkdir -p "$out/slices"
out=$(absolute "$out")

echo "campaign-parallel: up to $points impact points in slices of $size, $jobs at a time" >&2
# A slice that stops early still leaves its files: the merge decides what follows.
seq 1 "$size" "$points" |
  parallel --will-cite -j "$jobs" --halt never --joblog "$out/joblog.txt" -q \
    bash "$tools_dir/campaign-slice.sh" "$out" {} "$size" "$@" || true
bash "$tools_dir/campaign-merge.sh" "$out"
