#!/usr/bin/env bash
# Merges the slices of the campaign in OUT into OUT/results.csv, OUT/emitted.csv and,
# when the run file samples, OUT/dynvars.znt: the files of the serial run. zanth-merge
# checks that the slices come from the same inputs and cover the whole impact file.
# What the merge prints (the summary, or why it refused) also goes to OUT/summary.txt.
#
#   campaign-merge.sh OUT
#
# The exit status is the serial run's: 0 merged, 1 the whole run stops early at an input
# error or a partner overflow (or the merge refused), 3 everything merged but a slice
# lost output, 130 slices are missing, halted or were killed: run the campaign again
# with --resume OUT, which runs only those.
set -euo pipefail
source "$(dirname -- "$0")/campaign-common.sh"

if [ $# -ne 1 ]; then
  echo "usage: campaign-merge.sh OUT" >&2
  exit 2
fi
absolute out "$1"
read_settings "$out"
summary=$out/summary.txt
: >"$summary"
say() { printf '%s\n' "$1" | tee -a -- "$summary" >&2; }

declare -A reasons=()
while read -r first reason; do
  reasons[$first]=$reason
done < <(incomplete_slices "$out")
complete=() lost_output=""
for first in $(slice_firsts); do
  [ -z "${reasons[$first]:-}" ] || continue
  dir=$(slice_dir "$out" "$first")
  complete+=("$dir/")
  [ "$(cat -- "$dir/exit-status" 2>/dev/null)" != 3 ] || lost_output=yes
done

# Only a merge that succeeds leaves merged files.
rm -f -- "$out/results.csv" "$out/emitted.csv" "$out/dynvars.znt"
merged=""
if [ ${#complete[@]} -gt 0 ]; then
  arguments=(--results "$out/results.csv")
  for s in "${complete[@]}"; do arguments+=("${s}results.csv"); done
  arguments+=(--emitted "$out/emitted.csv")
  for s in "${complete[@]}"; do arguments+=("${s}emitted.csv"); done
  # With sampling mode 0 no slice writes a dynamical-variables file.
  if [ -e "${complete[0]}dynvars.znt" ]; then
    arguments+=(--dynvars "$out/dynvars.znt")
    for s in "${complete[@]}"; do arguments+=("${s}dynvars.znt"); done
  fi
  # The merge's own words, stdout (the summary) before stderr (its notes or reason).
  notes=$(mktemp)
  trap 'rm -f -- "$notes"' EXIT
  if "$merge_program" "${arguments[@]}" 2>"$notes" | tee -a -- "$summary"; then merged=yes; fi
  tee -a -- "$summary" <"$notes" >&2
fi

if [ -n "$merged" ]; then
  # Slices past the end of the whole run are not needed, whatever became of them.
  end=$(grep -a '^# Simulation [0-9]* ended: ' "$out/results.csv" | tail -n 1)
  case $end in
    *" ended: stopped "*)
      # Why: the reason line of the first slice that stopped, and where the rest is.
      for s in "${complete[@]}"; do
        LC_ALL=C grep -a -q '^# Simulation [0-9]* ended: stopped ' "${s}results.csv" || continue
        reason=$(LC_ALL=C grep -a '^zanth-run: ' "${s}err.txt" 2>/dev/null | tail -n 1 || true)
        say "campaign: the run stops in slice ${s%/}: ${reason:-see its err.txt}"
        say "campaign: its messages are in ${s}err.txt"
        break
      done
      exit 1
      ;;
  esac
  [ -z "$lost_output" ] || { say "campaign: a slice lost output (status 3 in its exit-status; its err.txt says which file)"; exit 3; }
  exit 0
fi

[ ${#reasons[@]} -gt 0 ] || exit 1
say "campaign: ${#reasons[@]} slices have no complete results table:"
# Unfinished slices leave the campaign halted; slices of changed inputs alone are an error.
status=1
for first in $(slice_firsts); do
  [ -n "${reasons[$first]:-}" ] || continue
  say "  $(slice_dir "$out" "$first"): ${reasons[$first]}"
  [[ ${reasons[$first]} == *changed* ]] || status=130
done
if [ -n "${ZANTH_CAMPAIGN_COMMAND:-}" ]; then
  say "campaign: resume the campaign ($ZANTH_CAMPAIGN_COMMAND --resume OUT): it runs only these slices again, then merges"
else
  say "campaign: resume the campaign (tools/campaign-parallel.sh --resume OUT, or tools/slurm/submit-campaign.sh --resume OUT): it runs only these slices again, then merges"
fi
exit $status
