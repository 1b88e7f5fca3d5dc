#!/usr/bin/env bash
#SBATCH --job-name=zanth-merge
#SBATCH --ntasks=1
#SBATCH --output=slurm-%j.out
# The merge step of an impact campaign: the slices of OUT into OUT/results.csv,
# emitted.csv and dynvars.znt, the summary into OUT/summary.txt (campaign-merge.sh,
# whose exit status this job's is). Submitted by submit-campaign.sh to run after the
# whole array; the tools' folder is read from OUT/campaign-settings.
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: sbatch campaign-merge.sbatch OUT" >&2
  exit 2
fi
out=$1
[[ $out == /* ]] || out=$SLURM_SUBMIT_DIR/$out
tools=""
while IFS= read -r -d '' field; do
  case $field in tools=*) tools=${field#tools=} ;; esac
done <"$out/campaign-settings"
exec bash "$tools/campaign-merge.sh" "$out"
