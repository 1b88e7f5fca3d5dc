#!/usr/bin/env bash
# An impact campaign on all cores of this machine with GNU parallel: the impact file
# split into slices, each slice run by zanth-run --impacts in OUT/slices/FIRST, and the
# slices merged into OUT/results.csv, OUT/emitted.csv and OUT/dynvars.znt, which are
# the files of the serial run. The summary is printed and kept in OUT/summary.txt.
#
#   campaign-parallel.sh [-j JOBS] [-n SIZE] [-t THREADS] [-e] [-o OUT] PRJ TRG MDL RUN IMP
#   campaign-parallel.sh --resume OUT [-j JOBS]
#
#   -j JOBS  slices run at once (default: the number of cores, divided by THREADS)
#   -n SIZE  impact points per slice (default: about four slices per job, for balance)
#   -t THREADS  threads of each slice (zanth-run --threads; default 1): worth it only
#            for large targets on fewer slices than cores; the results are the same
#   -e       the exact predicted pass in every slice (zanth-run --exact-predictor, as
#            the run file's option line exact-predictor)
#   -o OUT   the campaign's folder (default: campaign); it must not hold a campaign yet
#   --resume OUT  runs again only the slices of OUT with no complete results table
#            (never ran, halted, killed, or run on inputs that have changed), then merges
#            (also written --resume=OUT)
#   --version  the version and build (those of the zanth-run it drives)
#
# The exit status is the serial run's: 0 merged, 1 the whole run stops early at an input
# error or a partner overflow (or the merge refused; OUT/summary.txt says why), 3 a
# slice lost output, 130 slices are unfinished (run --resume OUT); 2 bad arguments.
# Ctrl-C (or SIGTERM, SIGHUP) halts the running slices after their trajectory, starts
# no more, and leaves a campaign that --resume finishes.
set -euo pipefail
# Taken from the first moment: a signal during start-up halts the campaign before its
# slices begin (then forwarded to GNU parallel once it runs; see below).
halt_requested="" parallel_pid=""
halt_file=""
request_halt() {
  halt_requested=yes
  [ -z "$halt_file" ] || : >"$halt_file"
  [ -z "$parallel_pid" ] || kill -TERM "$parallel_pid" 2>/dev/null || true
}
trap request_halt INT TERM HUP
source "$(dirname -- "$0")/campaign-common.sh"

answer_help_or_version "$0" campaign-parallel.sh "$@"
me=$(speaking_name campaign-parallel.sh)
# The campaign's resume command as the user typed its name, for the merge's advice.
export ZANTH_CAMPAIGN_COMMAND=${ZANTH_SCRIPT_NAME:-$0}
usage() {
  echo "usage: $me [-j JOBS] [-n SIZE] [-t THREADS] [-e] [-o OUT] PRJ TRG MDL RUN IMP" >&2
  echo "       $me --resume OUT [-j JOBS]" >&2
  exit 2
}
jobs=""
size=""
threads=1
exact=""
out=campaign
resume=""
resume_to_front "$@"
set -- "${resume_first[@]}"
read_resume "$@"
shift "$resume_arguments"
while getopts "j:n:t:eo:" option; do
  case $option in
    j) jobs=$OPTARG ;;
    n) [ -z "$resume" ] || usage; size=$OPTARG ;;
    t) [ -z "$resume" ] || usage; threads=$OPTARG ;;
    e) [ -z "$resume" ] || usage; exact=yes ;;
    o) [ -z "$resume" ] || usage; out=$OPTARG ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ -z "$jobs" ] || [[ $jobs =~ ^[1-9][0-9]{0,5}$ ]] || usage
given_jobs=$jobs
[ -z "$size" ] || [[ $size =~ ^[1-9][0-9]*$ ]] || usage
[[ $threads =~ ^[1-9][0-9]*$ ]] && [ "$threads" -le 256 ] || usage
if [ -n "$resume" ]; then [ $# -eq 0 ] || usage; else [ $# -eq 5 ] || usage; fi
# Slices at once when each runs on THREADS threads: the cores shared out, at least one.
jobs_for() {
  local each=$(($(nproc) / $1))
  echo $((each > 0 ? each : 1))
}
command -v parallel >/dev/null || { echo "$me: GNU parallel is not installed" >&2; exit 1; }

if [ -n "$resume" ]; then
  absolute out "$out"
  read_settings "$out"
  # The campaign's own -j unless this resume gives one.
  [ -n "$jobs" ] || jobs=$settings_jobs
  [ -n "$jobs" ] || jobs=$(jobs_for "$threads")
else
  inputs=()
  for f in "$@"; do
    [ -f "$f" ] || { printf '%s: %q not found\n' "$me" "$f" >&2; exit 1; }
    absolute f "$f"
    check_recordable "$me" "$f" || exit 1
    inputs+=("$f")
  done
  run_program=$(zanth_run)
  merge_program=$(zanth_merge)
  [ -n "$jobs" ] || jobs=$(jobs_for "$threads")
  points=$(impact_points_at_most "${inputs[4]}")
  [ -n "$size" ] || size=$(((points + 4 * jobs - 1) / (4 * jobs)))
  # A campaign killed as it started leaves an empty slices folder without settings:
  # nothing of it to keep, so a new campaign starts there.
  if [ ! -e "$(settings_file "$out")" ] && [ -d "$out/slices" ] && [ -z "$(ls -A -- "$out/slices")" ]; then
    rmdir -- "$out/slices"
  fi
  if [ ! -e "$(settings_file "$out")" ] && [ -e "$out/slices" ]; then
    printf '%s: %q holds slices but no campaign-settings (a campaign killed as it started): remove %q, or choose another -o\n' \
      "$me" "$out" "$out/slices" >&2
    exit 1
  fi
  if [ -e "$(settings_file "$out")" ] || [ -e "$out/slices" ]; then
    printf '%s: %q already holds a campaign; finish it with --resume, or choose another -o\n' "$me" "$out" >&2
    exit 1
  fi
  mkdir -p -- "$out"
  absolute out "$out"
  # The settings first, written whole under another name: a kill at any moment leaves
  # either no campaign or one that --resume finishes.
  write_settings "$out" "$size" "$threads" "$run_program" "$merge_program" "${inputs[@]}"
  [ -z "$given_jobs" ] || remember_jobs "$out" "$given_jobs"
  [ -z "$exact" ] || remember_exact_predictor "$out"
  mkdir -- "$out/slices"
fi
for f in "${inputs[@]}"; do
  [ -f "$f" ] || { printf '%s: %q not found\n' "$me" "$f" >&2; exit 1; }
done

# One campaign-parallel.sh at a time in a folder: two would run the same slices at once.
exec {lock}<"$(settings_file "$out")"
flock -n "$lock" ||
  { printf '%s: another campaign is running in %q\n' "$me" "$out" >&2; exit 1; }

if [ -n "$resume" ]; then
  firsts=()
  while read -r first _; do firsts+=("$first"); done < <(incomplete_slices "$out")
  echo "$me: ${#firsts[@]} slices to run again, $jobs at a time" >&2
else
  mapfile -t firsts < <(slice_firsts)
  echo "$me: up to $points impact points in slices of $size, $jobs at a time" \
    "on $threads thread$([ "$threads" -eq 1 ] || echo s) each" >&2
fi

# GNU parallel reads only slice numbers; the folder and the script reach the shell it
# starts for each slice through the environment, so no name is ever parsed.
# On Ctrl-C it sends each running slice's process group one SIGTERM (a halt for
# zanth-run) and waits a minute for the halted trajectories' reports before SIGKILL.
export ZANTH_CAMPAIGN_OUT=$out ZANTH_CAMPAIGN_SLICE=$tools_dir/campaign-slice.sh
rm -f -- "$out/halt-requested"
halt_file=$out/halt-requested
[ -z "$halt_requested" ] || : >"$halt_file"
if [ ${#firsts[@]} -gt 0 ] && [ -z "$halt_requested" ]; then
  # A slice that stops early still leaves its files: the merge decides what follows.
  printf '%s\n' "${firsts[@]}" |
    parallel --will-cite -j "$jobs" --halt never --termseq TERM,60000,KILL,25 \
      'bash "$ZANTH_CAMPAIGN_SLICE" "$ZANTH_CAMPAIGN_OUT" {}' &
  parallel_pid=$!
  # A signal that came while parallel was being started is passed on now.
  [ -z "$halt_requested" ] || kill -TERM "$parallel_pid" 2>/dev/null || true
  # wait returns early when a trap ran; parallel goes on until its slices have ended.
  # GNU parallel ignores a TERM in its first moments: then the halt file in OUT keeps
  # the slices it starts from running anything.
  wait "$parallel_pid" || true
  while kill -0 "$parallel_pid" 2>/dev/null; do wait "$parallel_pid" || true; done
fi
trap - INT TERM HUP
rm -f -- "$halt_file"
bash "$tools_dir/campaign-merge.sh" "$out"
