#!/usr/bin/env bash
# Submits an impact campaign to Slurm: a job array of slices (campaign-slice.sbatch,
# one slice per task) and the merge (campaign-merge.sbatch), which starts when every
# task has ended, whatever its status: a slice that stopped early still leaves the
# files that tell the merge where the serial run stops.
#
#   submit-campaign.sh [-n SIZE] [-o OUT] [-w] PRJ TRG MDL RUN IMP [-- SBATCH-OPTION...]
#
#   -n SIZE  impact points per slice (default 1)
#   -o OUT   the campaign's folder (default: campaign), on a file system every node sees
#   -w       wait for the merge and exit with its status
# Options after "--" go to both sbatch calls (a partition, an account, a time limit).
set -euo pipefail
source "$(dirname "$0")/../campaign-common.sh"

usage() {
  echo "usage: submit-campaign.sh [-n SIZE] [-o OUT] [-w] PRJ TRG MDL RUN IMP [-- SBATCH-OPTION...]" >&2
  exit 2
}
size=1
out=campaign
wait=""
while getopts "n:o:w" option; do
  case $option in
    n) size=$OPTARG ;;
    o) out=$OPTARG ;;
    w) wait=--wait ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 5 ] || usage
[[ $size =~ ^[1-9][0-9]*$ ]] || usage
inputs=()
for f in "${@:1:5}"; do
  [ -f "$f" ] || { echo "submit-campaign: $f not found" >&2; exit 1; }
  inputs+=("$(absolute "$f")")
done
shift 5
if [ $# -gt 0 ]; then
  [ "$1" = "--" ] || usage
  shift
fi
zanth_run >/dev/null
zanth_merge >/dev/null

if [ -e "$out/slices" ]; then
  echo "submit-campaign: $out already holds slices; remove them or choose another -o" >&2
  exit 1
fi
mkdir -p "$out/slices"
out=$(absolute "$out")
points=$(impact_points_at_most "${inputs[4]}")
tasks=$(( (points + size - 1) / size ))

export ZANTH_TOOLS="$tools_dir"
export ZANTH_RUN="$(absolute "$(zanth_run)")" ZANTH_MERGE="$(absolute "$(zanth_merge)")"
slices=$(sbatch --parsable --chdir="$out" --array="0-$((tasks - 1))" "$@" \
  "$tools_dir/slurm/campaign-slice.sbatch" "$out" "$size" "${inputs[@]}")
slices=${slices%%;*}
echo "submit-campaign: job $slices, $tasks slices of $size impact points" >&2
merge_status=0
sbatch --parsable --chdir="$out" --dependency="afterany:$slices" $wait "$@" \
  "$tools_dir/slurm/campaign-merge.sbatch" "$out" || merge_status=$?
exit "$merge_status"
