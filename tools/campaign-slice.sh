#!/usr/bin/env bash
# One slice of the campaign in OUT: impact lines FIRST .. FIRST+SIZE-1, run by
# zanth-run --impacts in a folder of its own, OUT/slices/FIRST, made afresh (STATS.TXT
# goes to the current folder). It holds the slice's results and emitted tables, its
# output data files, its log (log.txt), its messages (err.txt) and zanth-run's exit
# status (exit-status). It runs on the campaign's threads per slice (zanth-run
# --threads, 1 unless the campaign was started with -t). A slice that stopped early still leaves files that the merge
# needs, so the merge decides what follows.
#
#   campaign-slice.sh OUT FIRST
#
# A halt reaches zanth-run in two ways. SIGTERM, SIGINT and SIGHUP are sent to zanth-run
# itself (Slurm signals every process of the job when it cancels it or its time is up,
# GNU parallel the slice's process group, a terminal its foreground group): zanth-run
# halts after the trajectory's reports and this script waits for it. SIGUSR1 is sent to
# this script alone (Slurm's --signal=B:USR1 before the time limit): it is passed on to
# zanth-run as one halt request.
set -euo pipefail
pid=""
halt_requested=""
pass_halt_on() {
  [ -z "$halt_requested" ] || return 0
  halt_requested=yes
  [ -z "$pid" ] || kill -TERM "$pid" 2>/dev/null || true
}
trap pass_halt_on USR1
trap : TERM INT HUP
source "$(dirname -- "$0")/campaign-common.sh"

if [ $# -ne 2 ] || ! [[ $2 =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: campaign-slice.sh OUT FIRST" >&2
  exit 2
fi
absolute out "$1"
first=$2
read_settings "$out"

dir=$(slice_dir "$out" "$first")
rm -rf -- "$dir"
mkdir -p -- "$dir"
cd -- "$dir"
# Halted before it began: no table, so the slice stays one to run again. The campaign
# script leaves OUT/halt-requested when it was signalled: a slice that GNU parallel
# starts after that (it may not have taken the signal in its first moments) runs nothing.
[ -z "$halt_requested" ] && [ ! -e "$out/halt-requested" ] || exit 130
exact=()
[ -z "$exact_predictor" ] || exact=(--exact-predictor)
"$run_program" --terse --threads "$threads" "${exact[@]}" --impacts "$first:$size" --results results.csv --emitted emitted.csv \
  -- "${inputs[@]}" inivars.znt dynvars.znt >log.txt 2>err.txt &
pid=$!
[ -z "$halt_requested" ] || kill -TERM "$pid" 2>/dev/null || true
# wait returns early, above 128, when a trap ran; zanth-run may still be running.
status=0
wait "$pid" || status=$?
while [ "$status" -gt 128 ] && kill -0 "$pid" 2>/dev/null; do
  status=0
  wait "$pid" || status=$?
done
echo "$status" >exit-status
exit "$status"
