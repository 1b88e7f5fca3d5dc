#!/usr/bin/env bash
#SBATCH --job-name=zanth-merge
#SBATCH --ntasks=1
#SBATCH --output=slurm-%j.out
# The merge step of an impact campaign: OUT/slices into OUT/results.csv, emitted.csv
# and dynvars.znt. Submitted by submit-campaign.sh to run after the whole array.
set -euo pipefail
exec bash "$ZANTH_TOOLS/campaign-merge.sh" "$1"
