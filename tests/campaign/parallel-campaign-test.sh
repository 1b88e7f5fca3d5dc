#!/usr/bin/env bash
# tools/campaign-parallel.sh on the twelve-point campaign, with the default slice size
# and with slices of five (the last of which runs past the end): the merged files are
# the serial run's and the summary printed is the serial run's summary.
source "$(dirname "$0")/campaign-inputs.sh"
trap 'rm -rf "$scratch"' EXIT

command -v parallel >/dev/null || { echo "FAIL: GNU parallel is not installed (tools/setup.sh installs it)" >&2; exit 1; }
run_serial
status=0
for options in "-j 4" "-j 3 -n 5"; do
  out="$scratch/campaign${options// /}"
  # shellcheck disable=SC2086
  bash "$tools/campaign-parallel.sh" $options -o "$out" "${inputs[@]}" >"$out.summary" 2>"$out.err" ||
    { echo "FAIL: campaign-parallel.sh $options: status $?" >&2; cat "$out.err" >&2; status=1; continue; }
  compare_with_serial "$out" || status=1
  cmp "$scratch/serial/summary.txt" "$out.summary" || { echo "FAIL: summary of $options" >&2; status=1; }
done

# A second campaign into the same folder is refused before anything runs.
if bash "$tools/campaign-parallel.sh" -o "$scratch/campaign-j4" "${inputs[@]}" 2>"$scratch/again.err"; then
  echo "FAIL: a second campaign into the same folder was not refused" >&2
  status=1
fi
grep -q "already holds slices" "$scratch/again.err" || { echo "FAIL: no reason given" >&2; status=1; }
[ $status -eq 0 ] && echo "campaign-parallel.sh: merged files equal the serial run's"
exit $status
