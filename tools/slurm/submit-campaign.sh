#!/usr/bin/env bash
# Submits an impact campaign to Slurm: a job array of slices (campaign-slice.sbatch,
# one slice per task) and the merge (campaign-merge.sbatch), which starts when every
# task has ended, whatever its status: a slice that stopped early still leaves the
# files that tell the merge where the serial run stops.
#
#   submit-campaign.sh [-n SIZE] [-j JOBS] [-t THREADS] [-e] [-o OUT] [-w] [-s OPTION]... [-m OPTION]...
#                      PRJ TRG MDL RUN IMP [-- SBATCH-OPTION...]
#   submit-campaign.sh --resume OUT [-j JOBS] [-w] [-s OPTION]... [-m OPTION]...
#                      [-- SBATCH-OPTION...]
#
#   -n SIZE    impact points per slice (default: the fewest that keep the array within
#              the cluster's MaxArraySize)
#   -j JOBS    array tasks running at once (sbatch --array=...%JOBS; default: no limit)
#   -t THREADS threads of each slice (zanth-run --threads, each task asks for as many
#              CPUs; default 1): worth it only for large targets on few slices; the
#              results are the same
#   -e         the exact predicted pass in every slice (zanth-run --exact-predictor, as
#              the run file's option line exact-predictor)
#   -o OUT     the campaign's folder (default: campaign), on a file system every node
#              sees; it must not hold a campaign yet
#   -w         wait for the merge, print its summary and exit with its status
#   -s OPTION  an sbatch option for the slices only (--time=2:00:00); repeatable
#   -m OPTION  an sbatch option for the merge only (--time=10:00); repeatable
#   --resume OUT  submits again only the slices of OUT with no complete results table
#              (never ran, halted, killed, or run on inputs that have changed), then the
#              merge (also written --resume=OUT)
#   --version  the version and build (those of the zanth-run it drives)
# Options after "--" go to both sbatch calls (a partition, an account). Slurm's own
# output files go to OUT/logs, the merge's summary also to OUT/summary.txt.
#
# The exit status: 0 submitted, 1 not submitted (a failed submission is taken back),
# 2 bad arguments; with -w the merge job's, which is the serial run's: 0 merged, 1 the
# whole run stops early at an input error or a partner overflow (or the merge refused),
# 3 a slice lost output, 130 slices are unfinished (submit again with --resume OUT).
set -euo pipefail
source "$(dirname -- "$0")/../campaign-common.sh"

answer_help_or_version "$0" submit-campaign.sh "$@"
me=$(speaking_name submit-campaign.sh)
# The campaign's resume command as the user typed its name, for the merge's advice.
export ZANTH_CAMPAIGN_COMMAND=${ZANTH_SCRIPT_NAME:-$0}
usage() {
  echo "usage: $me [-n SIZE] [-j JOBS] [-t THREADS] [-e] [-o OUT] [-w] [-s OPTION]... [-m OPTION]..." >&2
  echo "                          PRJ TRG MDL RUN IMP [-- SBATCH-OPTION...]" >&2
  echo "       $me --resume OUT [-j JOBS] [-w] [-s OPTION]... [-m OPTION]... [-- SBATCH-OPTION...]" >&2
  exit 2
}
fail() {
  printf '%s: %s\n' "$me" "$1" >&2
  exit 1
}
size=""
throttle=""
threads=1
exact=""
out=campaign
wait=""
resume=""
slice_options=()
merge_options=()
read_resume "$@"
shift "$resume_arguments"
while getopts "n:j:t:eo:ws:m:" option; do
  case $option in
    n) [ -z "$resume" ] || usage; size=$OPTARG ;;
    j) throttle=$OPTARG ;;
    t) [ -z "$resume" ] || usage; threads=$OPTARG ;;
    e) [ -z "$resume" ] || usage; exact=yes ;;
    o) [ -z "$resume" ] || usage; out=$OPTARG ;;
    w) wait=yes ;;
    s) slice_options+=("$OPTARG") ;;
    m) merge_options+=("$OPTARG") ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ -z "$size" ] || [[ $size =~ ^[1-9][0-9]*$ ]] || usage
[ -z "$throttle" ] || [[ $throttle =~ ^[1-9][0-9]*$ ]] || usage
[[ $threads =~ ^[1-9][0-9]*$ ]] && [ "$threads" -le 256 ] || usage
if [ -z "$resume" ]; then
  [ $# -ge 5 ] || usage
  inputs=()
  for f in "${@:1:5}"; do
    [ -f "$f" ] || fail "$(printf '%q not found' "$f")"
    absolute f "$f"
    check_recordable submit-campaign "$f" || exit 1
    inputs+=("$f")
  done
  shift 5
fi
if [ $# -gt 0 ]; then
  [ "$1" = "--" ] || usage
  shift
fi
both_options=("$@")
# Slurm takes an output file name with a backslash literally, patterns and all.
absolute planned "$out" -m
[[ $planned != *\\* ]] || fail "a backslash in the campaign folder's name would make Slurm write every task's output to one file"
for program in sbatch scontrol squeue scancel; do
  command -v "$program" >/dev/null || fail "$program not found: is this a Slurm cluster?"
done

# Array task numbers must stay below MaxArraySize.
max_array_size=$(scontrol show config 2>/dev/null | sed -n 's/^MaxArraySize *= *\([0-9]*\).*/\1/p')
[[ $max_array_size =~ ^[0-9]+$ ]] || fail "cannot read MaxArraySize from scontrol show config"
[ "$max_array_size" -gt 0 ] || fail "this cluster allows no job arrays (MaxArraySize = 0)"

if [ -n "$resume" ]; then
  absolute out "$out"
  read_settings "$out"
  # A campaign-parallel.sh working in the folder holds its settings' lock: its slices
  # would run twice at once.
  exec {lock}<"$(settings_file "$out")"
  flock -n "$lock" || fail "a campaign is running in $(printf '%q' "$out") on this machine: wait for it to end, then resume"
  # A slice still queued or running looks unfinished: submitting it again would run
  # it twice at once.
  if [ -f "$out/slurm-jobs" ]; then
    while read -r job; do
      if squeue -u "$(id -un)" -h -o %F | grep -q -x -F -- "$job"; then
        fail "job $job of this campaign is still in the queue: wait for it, or scancel it, then resume"
      fi
    done <"$out/slurm-jobs"
  fi
  created=()
else
  run_program=$(zanth_run)
  merge_program=$(zanth_merge)
  points=$(impact_points_at_most "${inputs[4]}")
  if [ -z "$size" ]; then
    size=$(((points + max_array_size - 1) / max_array_size))
  elif [ $(((points + size - 1) / size)) -gt "$max_array_size" ]; then
    fail "slices of $size make $(((points + size - 1) / size)) array tasks, more than this cluster's MaxArraySize of $max_array_size: choose -n $(((points + max_array_size - 1) / max_array_size)) or more, or leave -n out"
  fi
  if [ -e "$(settings_file "$out")" ] || [ -e "$out/slices" ]; then
    fail "$(printf '%q' "$out") already holds a campaign; finish it with --resume, or choose another -o"
  fi
  # What this submission makes, so that a failed one takes it all back.
  created=()
  # OUT and each of its parents that does not exist yet, deepest first.
  missing=$planned
  while [ ! -e "$missing" ]; do
    created+=("$missing")
    missing=${missing%/*}
    missing=${missing:-/}
  done
  mkdir -p -- "$out"
  absolute out "$out"
  mkdir -- "$out/slices"
  created=("$out/slices" "${created[@]}")
  write_settings "$out" "$size" "$threads" "$run_program" "$merge_program" "${inputs[@]}"
  created=("$(settings_file "$out")" "${created[@]}")
  [ -z "$exact" ] || remember_exact_predictor "$out"
fi
for f in "${inputs[@]}"; do
  [ -f "$f" ] || fail "$(printf '%q not found' "$f")"
done
if [ ! -d "$out/logs" ]; then
  mkdir -- "$out/logs"
  created=("$out/logs" "${created[@]}")
fi

# The array's task numbers: task i runs the slice from impact point i*SIZE+1, written
# as ranges (0-4,7,9-12).
tasks=()
if [ -n "$resume" ]; then
  while read -r first _; do tasks+=($(((first - 1) / size))); done < <(incomplete_slices "$out")
else
  for first in $(slice_firsts); do tasks+=($(((first - 1) / size))); done
fi
[ ${#tasks[@]} -eq 0 ] || [ "${tasks[-1]}" -lt "$max_array_size" ] ||
  fail "task ${tasks[-1]} is past this cluster's MaxArraySize of $max_array_size; resume on a cluster that allows it"
ranges=""
for ((k = 0; k < ${#tasks[@]}; ++k)); do
  start=${tasks[k]}
  while [ $((k + 1)) -lt ${#tasks[@]} ] && [ "${tasks[k + 1]}" -eq $((tasks[k] + 1)) ]; do ((++k)); done
  [ "$start" -eq "${tasks[k]}" ] && range=$start || range=$start-${tasks[k]}
  ranges+=${ranges:+,}$range
done

submitted=()
take_back() {
  local job path
  for job in "${submitted[@]}"; do scancel -- "$job" 2>/dev/null || true; done
  # Only what this submission made, and only when still empty (rmdir), or our own file.
  for path in "${created[@]}"; do
    if [ -d "$path" ]; then rmdir -- "$path" 2>/dev/null || true; else rm -f -- "$path"; fi
  done
  fail "$1; the submission is taken back"
}
trap 'take_back "interrupted"' INT TERM HUP

# Slurm runs a copy of each script, so its own location says nothing: the scripts find
# the tools and the programs in OUT/campaign-settings. Slurm's output files go to
# OUT/logs, named by a pattern in which each % of the folder's name is written %%.
logs=${out//%/%%}/logs
sbatch_in_logs=(sbatch --parsable --chdir="$out/logs")
dependency=()
if [ ${#tasks[@]} -gt 0 ]; then
  # Held until the merge is queued behind it: a failed merge submission leaves nothing
  # running.
  # As many CPUs per task as the slice's threads; an -s option may still say otherwise.
  array=$("${sbatch_in_logs[@]}" --output="$logs/slurm-%A_%a.out" --hold --array="$ranges${throttle:+%$throttle}" \
    --cpus-per-task="$threads" "${both_options[@]}" "${slice_options[@]}" -- "$tools_dir/slurm/campaign-slice.sbatch" "$out") ||
    take_back "sbatch did not take the slices' job array"
  array=${array%%;*}
  submitted+=("$array")
  dependency=(--dependency="afterany:$array")
  echo "$me: job $array, ${#tasks[@]} slices of $size impact points" >&2
else
  echo "$me: every slice has a complete results table; only the merge runs" >&2
fi

merge_id=$(mktemp)
trap 'rm -f -- "$merge_id"' EXIT
merge_call=("${sbatch_in_logs[@]}" --output="$logs/slurm-%j.out" "${dependency[@]}" "${both_options[@]}" "${merge_options[@]}")
if [ -n "$wait" ]; then
  # sbatch --wait says the job number at once and exits when the job has ended.
  "${merge_call[@]}" --wait -- "$tools_dir/slurm/campaign-merge.sbatch" "$out" >"$merge_id" &
  waiting=$!
  while ! grep -q . "$merge_id" && kill -0 "$waiting" 2>/dev/null; do sleep 0.1; done
  grep -q . "$merge_id" || { wait "$waiting" || true; take_back "sbatch did not take the merge job"; }
else
  "${merge_call[@]}" -- "$tools_dir/slurm/campaign-merge.sbatch" "$out" >"$merge_id" ||
    take_back "sbatch did not take the merge job"
fi
merge=$(head -n 1 "$merge_id")
merge=${merge%%;*}
submitted+=("$merge")
if [ ${#tasks[@]} -gt 0 ]; then
  scontrol release "$array" || take_back "scontrol could not release the job array $array"
fi
trap - INT TERM HUP
printf '%s\n' "${submitted[@]}" >"$out/slurm-jobs"
echo "$me: merge job $merge; Slurm's output in $out/logs, the summary in $out/summary.txt" >&2
[ -n "$wait" ] || exit 0

merge_status=0
wait "$waiting" || merge_status=$?
cat -- "$out/summary.txt" 2>/dev/null || true
exit "$merge_status"
