#!/usr/bin/env bash
# The sputter yield of the embedded-atom copper example (examples/cu100-ar1kev-eam: 1 keV
# Ar at normal incidence on Cu(100), 1 ps) with each boundary option switched on in turn:
# open sides as the example is, then periodic sides, the damped border and the thermal
# start alone, then all three, and all three on a second lateral size. Each setting is a
# campaign of its own (bench/yield-campaign.sh) on a copy of the example whose run file
# gains the option lines; the table gives Y ± s/sqrt(N), the bottom count, and how many
# of the atoms counted through the bottom ended outside the slab's lateral extent: atoms
# that left through a side (with periodic sides none can, and an atom's unwrapped position
# beyond the extent has only crossed a seam, so the column then says so).
#
#   bench/boundaries-yield.sh [-n IMPACTS] [-j JOBS] [-o OUT] [SETTING...]
#
#   -n IMPACTS  the first IMPACTS impact points of the example (default: all 240)
#   -j JOBS     slices run at once (default: the number of cores)
#   -o OUT      the folder of the campaigns (default: boundaries-yield); a setting whose
#               campaign is already there is reported, not run again
#   SETTING     open, periodic, border, thermal, all, all-small (default: every one)
#
# The border is 6 Å wide at 300 K with the lowest layer fixed, the thermal start at 300 K
# (as examples/cu100-ar1kev-eam-boundaries has them); all-small is all three on
# the same slab cut to 8 × 8 cells (tools/copper-slab.sh with Mishin copper's 3.615 Å).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
example="$root/examples/cu100-ar1kev-eam"
usage() {
  echo "usage: boundaries-yield.sh [-n IMPACTS] [-j JOBS] [-o OUT] [SETTING...]" >&2
  exit 2
}
impacts=""
jobs=$(nproc)
out=boundaries-yield
while getopts "n:j:o:" option; do
  case $option in
    n) impacts=$OPTARG ;;
    j) jobs=$OPTARG ;;
    o) out=$OPTARG ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
settings=("$@")
[ ${#settings[@]} -gt 0 ] || settings=(open periodic border thermal all all-small)
[ -z "$impacts" ] || [[ "$impacts" =~ ^[1-9][0-9]*$ ]] || usage
mkdir -p -- "$out"
out=$(realpath -- "$out")

option_lines() {
  case $1 in
    open) ;;
    periodic) echo "periodic auto" ;;
    border) echo "border 6 300 fixed 1" ;;
    thermal) echo "thermal 300" ;;
    all | all-small) printf '%s\n' "periodic auto" "border 6 300 fixed 1" "thermal 300" ;;
    *) echo "boundaries-yield.sh: no setting $1" >&2; usage ;;
  esac
}

# A copy of the example with the setting's option lines after the run file's ten.
prepare() {
  local setting=$1 folder=$2
  mkdir -p -- "$folder"
  cp -- "$example"/{ar1kev.prj,cu.mdl,README.md} "$folder"/
  if [ "$setting" = all-small ]; then
    bash "$root/tools/copper-slab.sh" 8 8 18 3.615 >"$folder/cu100.trg"
  else
    cp -- "$example/cu100.trg" "$folder"/
  fi
  if [ -n "$impacts" ]; then head -n "$impacts" -- "$example/impacts.imp" >"$folder/impacts.imp"
  else cp -- "$example/impacts.imp" "$folder"/; fi
  { head -n 10 -- "$example/yield.run"; option_lines "$setting"; } >"$folder/yield.run"
}

printf '%-10s %5s %16s %18s %24s %8s\n' setting N "Y +/- s.e." "bottom +/- s.e." "bottom outside extent" "wall s"
for setting in "${settings[@]}"; do
  option_lines "$setting" >/dev/null
  folder="$out/$setting"
  if [ ! -f "$folder/campaign/results.csv" ]; then
    prepare "$setting" "$folder/example"
    start=$(date +%s)
    bash "$root/bench/yield-campaign.sh" -e "$folder/example" -j "$jobs" -o "$folder/campaign" \
      >"$folder/report.txt"
    echo $(($(date +%s) - start)) >"$folder/seconds"
  fi
  half=$(awk 'NR == 1 || $1 > m { m = $1 } END { print m }' "$folder/example/cu100.trg")
  periodic=$(option_lines "$setting" | grep -c '^periodic' || true)
  awk -F, -v setting="$setting" -v half="$half" -v periodic="$periodic" -v seconds="$(cat "$folder/seconds" 2>/dev/null)" '
    FNR == 1 { file++ }
    /^#/ { next }
    !named[file] { for (k = 1; k <= NF; k++) where[file, $k] = k; named[file] = 1; next }
    !units[file] { units[file] = 1; next }
    file == 1 { n++; y = $where[1, "sputtered"]; b = $where[1, "bottom_sputtered"]
                sy += y; qy += y * y; sb += b; qb += b * b; next }
    $where[2, "bottom_sputtered"] == 1 {
      bottom++
      x = $where[2, "x"]; yy = $where[2, "y"]
      if (x > half + 1.0 || x < -half - 1.0 || yy > half + 1.0 || yy < -half - 1.0) outside++
    }
    END {
      e = n > 1 ? sqrt((qy - sy * sy / n) / (n - 1) / n) : 0
      f = n > 1 ? sqrt((qb - sb * sb / n) / (n - 1) / n) : 0
      sides = periodic ? "periodic: none" : sprintf("%d of %d", outside, bottom)
      printf "%-10s %5d %9.2f +/- %4.2f %11.3f +/- %4.3f %24s %8s\n", setting, n, sy / n, e, sb / n, f,
             sides, seconds
    }' "$folder/campaign/results.csv" "$folder/campaign/emitted.csv"
done
