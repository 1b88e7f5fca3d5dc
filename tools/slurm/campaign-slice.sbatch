#!/usr/bin/env bash
#SBATCH --job-name=zanth-slice
#SBATCH --ntasks=1
#SBATCH --cpus-per-task=1
#SBATCH --output=slurm-%A_%a.out
#SBATCH --signal=B:USR1@60
# One slice of an impact campaign per array task: task i runs impact lines
# i*SIZE+1 .. (i+1)*SIZE of the campaign in OUT (campaign-slice.sh). Submitted by
# submit-campaign.sh; a slice submitted again by hand runs the same way:
#   sbatch --array=7 --chdir=OUT/logs tools/slurm/campaign-slice.sbatch OUT
# (with --cpus-per-task=THREADS for a campaign submitted with -t THREADS).
# Slurm runs a copy of this script, so its own location says nothing: the tools'
# folder is read from OUT/campaign-settings. Every node must see OUT and the inputs.
# 60 s before the time limit Slurm sends SIGUSR1 to this script alone, which passes a
# halt on to zanth-run: the slice ends after its trajectory with a "halted" end line,
# and submit-campaign.sh --resume runs it again.
set -euo pipefail
if [ $# -ne 1 ] || [ -z "${SLURM_ARRAY_TASK_ID:-}" ]; then
  echo "usage: sbatch --array=TASKS campaign-slice.sbatch OUT" >&2
  exit 2
fi
out=$1
[[ $out == /* ]] || out=$SLURM_SUBMIT_DIR/$out
tools="" size=""
while IFS= read -r -d '' field; do
  case $field in
    tools=*) tools=${field#tools=} ;;
    size=*) size=${field#size=} ;;
  esac
done <"$out/campaign-settings"
# Read as data: every value is checked before it is used, and none reaches arithmetic
# (which would evaluate a crafted one as a command) or a command line unchecked.
if ! [[ $size =~ ^[1-9][0-9]{0,17}$ ]] || ! [[ $SLURM_ARRAY_TASK_ID =~ ^(0|[1-9][0-9]{0,17})$ ]] ||
  [[ $tools != /* ]] || [ ! -f "$tools/campaign-slice.sh" ]; then
  echo "campaign-slice.sbatch: $out/campaign-settings is damaged: nothing was run" >&2
  exit 1
fi
exec bash "$tools/campaign-slice.sh" "$out" $((SLURM_ARRAY_TASK_ID * size + 1))
