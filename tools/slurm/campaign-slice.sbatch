#!/usr/bin/env bash
#SBATCH --job-name=zanth-slice
#SBATCH --ntasks=1
#SBATCH --cpus-per-task=1
#SBATCH --output=slurm-%A_%a.out
# One slice of an impact campaign per array task: task i runs impact lines
# i*SIZE+1 .. (i+1)*SIZE. Submitted by submit-campaign.sh, which passes
#   OUT SIZE PRJ TRG MDL RUN IMP
# and sets ZANTH_TOOLS to the tools folder (Slurm runs a copy of this script, so its
# own location says nothing). Every node must see OUT and the input files.
set -euo pipefail
out=$1 size=$2
shift 2
first=$((SLURM_ARRAY_TASK_ID * size + 1))
exec bash "$ZANTH_TOOLS/campaign-slice.sh" "$out" "$first" "$size" "$@"
