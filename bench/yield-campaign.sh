#!/usr/bin/env bash
# The sputter yield of the yield example (examples/cu100-ar1kev-yield: 1 keV Ar at
# normal incidence on a 5184-atom Cu(100) slab, Morse copper cut off at 8 Å, every
# trajectory followed to 1 ps) as a campaign on this machine's cores, then
# Y ± s/sqrt(N) beside the measured yields and the semi-empirical fits, the final
# analysis' count, the wall-clock time and, when zanth-plot is built, the picture.
#
#   bench/yield-campaign.sh [-e EXAMPLE] [-j JOBS] [-o OUT]  run the 240 impacts into OUT, then report
#   bench/yield-campaign.sh [-e EXAMPLE] --report OUT        report a campaign already run into OUT
#
#   -e EXAMPLE  the example folder (default: examples/cu100-ar1kev-yield; the embedded-atom
#               copper of examples/cu100-ar1kev-eam takes the same files)
#   -j JOBS     slices run at once (default: the number of cores)
#   -o OUT      the campaign's folder (default: yield-campaign); it must not hold one yet
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
example="$root/examples/cu100-ar1kev-yield"
usage() {
  echo "usage: yield-campaign.sh [-e EXAMPLE] [-j JOBS] [-o OUT]" >&2
  echo "       yield-campaign.sh [-e EXAMPLE] --report OUT" >&2
  exit 2
}

jobs=$(nproc)
out=yield-campaign
seconds=""
if [ "${1:-}" = -e ]; then
  [ $# -ge 2 ] || usage
  example=$(realpath -- "$2")
  shift 2
fi
if [ "${1:-}" = --report ]; then
  [ $# -eq 2 ] || usage
  out=$2
else
  while getopts "e:j:o:" option; do
    case $option in
      e) example=$(realpath -- "$OPTARG") ;;
      j) jobs=$OPTARG ;;
      o) out=$OPTARG ;;
      *) usage ;;
    esac
  done
  shift $((OPTIND - 1))
  [ $# -eq 0 ] || usage
  out=$(realpath -m -- "$out")
  start=$(date +%s)
  (cd "$example" && bash "$root/tools/campaign-parallel.sh" -j "$jobs" -o "$out" \
     ar1kev.prj cu100.trg cu.mdl yield.run impacts.imp) >/dev/null
  seconds=$(($(date +%s) - start))
fi
[ -f "$out/results.csv" ] || { echo "yield-campaign: $out/results.csv is missing" >&2; exit 1; }

# Mean and standard error s/sqrt(N) of the named columns of a results table.
# The model as the example's README title names it after its comma ("embedded-atom copper").
model=$(sed -n '1s/^# [^,]*, [^,]*, *//p' "$example/README.md")
[ -n "$model" ] && [ "$example" != "$root/examples/cu100-ar1kev-yield" ] || model="Morse copper cut off at 8 A"
awk -F, -v columns="sputtered analysis_sputtered reflected transmitted" -v seconds="$seconds" \
    -v model="$model" \
    -v jobs="$jobs" '
  /^#/ { next }
  !named { for (k = 1; k <= NF; k++) where[$k] = k; named = 1; next }
  !units { units = 1; next }
  { n++; split(columns, names, " "); for (c in names) { v = $where[names[c]]; s[c] += v; q[c] += v * v } }
  END {
    split(columns, names, " ")
    for (c in names) {
      mean[names[c]] = s[c] / n
      error[names[c]] = n > 1 ? sqrt((q[c] - s[c] * s[c] / n) / (n - 1) / n) : 0
    }
    printf "Ar 1 keV -> Cu(100), %s, %d trajectories of 1 ps\n", model, n
    printf "  sputter yield (escape rule)  Y = %.2f +/- %.2f atoms/ion\n", mean["sputtered"], error["sputtered"]
    printf "  final analysis count (z > 1 A, bound atoms included)  %.2f +/- %.2f\n",
           mean["analysis_sputtered"], error["analysis_sputtered"]
    printf "  reflection %.3f +/- %.3f, transmission %.3f +/- %.3f\n", mean["reflected"], error["reflected"],
           mean["transmitted"], error["transmitted"]
    print "Reference yields for Ar 1 keV on Cu (normal incidence, from the literature):"
    print "  measured (data compilations, polycrystalline Cu)      2.8 - 3.6 atoms/ion"
    print "  Yamamura-Tawara and Matsunami semi-empirical fits     2.9 - 3.2 atoms/ion"
    if (seconds != "") printf "Wall-clock time: %d s on %d slices at once\n", seconds, jobs
  }' "$out/results.csv"

plot="$root/build/src/plot/zanth-plot"
[ -x "$plot" ] || plot=$(command -v zanth-plot || true)
if [ -n "$plot" ]; then
  "$plot" --title "Ar 1 keV on Cu(100), $model" -o "$out/sputter-report.png" \
    "$out/results.csv" "$out/emitted.csv" >/dev/null && echo "Picture: $out/sputter-report.png"
fi
