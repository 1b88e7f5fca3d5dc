#!/usr/bin/env bash
# Throughput of an impact campaign: 60 impact points on the bundled example
# (examples/cu100-ar1kev, 1536 thermal Cu atoms, 1 keV Ar at normal incidence), run
# serially by one zanth-run and on all cores by tools/campaign-parallel.sh. Prints both
# wall-clock times, the speed-up and the core count, and checks that the campaign's
# merged tables (from their rules lines on) and records are the serial run's.
#
#   bench/campaign-throughput.sh [JOBS]     (default: all cores)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/campaign-common.sh"
jobs=${1:-$(nproc)}
example="$root/examples/cu100-ar1kev"
run=$(zanth_run)
export ZANTH_RUN=$run

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# 60 points on a 10 x 6 grid over the irreducible part of the surface cell.
awk 'BEGIN { for (j = 0; j < 6; j++) for (i = 0; i < 10; i++)
               printf "%.4f %.4f\r\n", i * 1.8762 / 10, j * 1.8762 / 6 }' >"$scratch/sixty.imp"
inputs=("$example/ar1kev.prj" "$example/cu100.trg" "$example/cu.mdl" "$example/cu100.run"
        "$scratch/sixty.imp")

seconds() { date +%s.%N; }
since() { awk -v now="$(seconds)" -v start="$1" 'BEGIN { print now - start }'; }
mkdir "$scratch/serial"
start=$(seconds)
(cd "$scratch/serial" && "$run" --terse --results results.csv --emitted emitted.csv \
  "${inputs[@]}" inivars.znt dynvars.znt >/dev/null 2>&1)
serial=$(since "$start")

start=$(seconds)
bash "$root/tools/campaign-parallel.sh" -j "$jobs" -o "$scratch/campaign" "${inputs[@]}" \
  >"$scratch/summary.txt" 2>/dev/null
campaign=$(since "$start")

# The tables' lines before their rules line say who wrote them, when and where: they
# differ between the serial run and the merge by design.
from_rules() { sed -n '/^# Zanth /,$p' -- "$1"; }
for file in results.csv emitted.csv dynvars.znt; do
  if [[ $file == *.csv ]]; then
    cmp -s <(from_rules "$scratch/serial/$file") <(from_rules "$scratch/campaign/$file")
  else
    cmp -s "$scratch/serial/$file" "$scratch/campaign/$file"
  fi || { echo "campaign-throughput: $file of the campaign differs from the serial run's" >&2; exit 1; }
done
printf '60 impacts, %d atoms: serial %.1f s, campaign on %d of %d cores %.1f s, speed-up %.1f\n' \
  "$(wc -l <"$example/cu100.trg")" "$serial" "$jobs" "$(nproc)" "$campaign" \
  "$(awk -v a="$serial" -v b="$campaign" 'BEGIN { print a / b }')"
cat "$scratch/summary.txt"
