#!/usr/bin/env bash
# The embedded-atom yield example (examples/cu100-ar1kev-eam) run by LAMMPS instead:
# the same launched states (zanth's thermal displacements and impact points, written by
# eam_yield_inputs), the same potential file through pair_style eam/alloy, zanth's
# projectile screened Coulomb and its splice to the screened Coulomb as overlaid tables,
# velocity Verlet with fix dt/reset, every trajectory to 1 ps; then the escape rule at
# 1 ps (above the highest target atom plus the cut-off, moving out) and Y ± s/sqrt(N),
# reflection and transmission as bench/yield-campaign.sh reports zanth's.
#
#   bench/eam-yield-lammps.sh [-j JOBS] [-n COUNT] [-o OUT]
#
#   -j JOBS   trajectories at once (default 6)
#   -n COUNT  the first COUNT impact points (default all)
#   -o OUT    the folder (default eam-yield-lammps)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
example="$root/examples/cu100-ar1kev-eam"
jobs=6 count=0 out=eam-yield-lammps
while getopts "j:n:o:" option; do
  case $option in
    j) jobs=$OPTARG ;;
    n) count=$OPTARG ;;
    o) out=$OPTARG ;;
    *) echo "usage: eam-yield-lammps.sh [-j JOBS] [-n COUNT] [-o OUT]" >&2; exit 2 ;;
  esac
done
command -v lmp >/dev/null || { echo "eam-yield-lammps: needs lmp (Debian package lammps)" >&2; exit 77; }
inputs="$root/build/bench/eam_yield_inputs"
[ -x "$inputs" ] || { echo "eam-yield-lammps: build the benchmarks first (bash tools/setup.sh build)" >&2; exit 1; }
potential=$(awk 'NR == 19 { print $2 }' "$example/cu.mdl")
cutoff=$(awk 'NR == 9 { print $1 }' "$example/yield.run")
r2=$(awk 'NR == 10 { print $1 }' "$example/cu.mdl")
mkdir -p "$out"
out=$(realpath -- "$out")
(cd "$example" && "$inputs" ar1kev.prj cu100.trg cu.mdl yield.run impacts.imp "$out")
total=$(ls "$out"/data-*.lmp | wc -l)
[ "$count" -gt 0 ] && [ "$count" -lt "$total" ] || count=$total

cat >"$out/in.lmp" <<LAMMPS
units metal
atom_style atomic
atom_modify map array
boundary s s s
read_data data-\${k}.lmp
pair_style hybrid/overlay eam/alloy table linear 20000
pair_coeff * * eam/alloy $potential NULL Cu
pair_coeff 1 1 none
pair_coeff 1 2 table pair.table PROJECTILE $cutoff
pair_coeff 2 2 table pair.table SPLICE $r2
neighbor 1.0 bin
neigh_modify every 1 delay 0 check yes
fix move all nve
fix step all dt/reset 1 1.0e-6 1.0e-3 0.02 units box
variable elapsed equal time
fix stop all halt 10 v_elapsed > 1.0 error continue
thermo_style custom step time pe ke etotal
thermo 5000
run 10000000
write_dump all custom final-\${k}.dump id x y z vx vy vz modify sort id
LAMMPS

start=$(date +%s)
seq 1 "$count" | xargs -P "$jobs" -I{} sh -c \
  'cd "$1" && [ -s final-$2.dump ] || lmp -nocite -log log-$2.lammps -screen none -var k $2 -in in.lmp >/dev/null' \
  sh "$out" {}
seconds=$(($(date +%s) - start))

# The escape rule at 1 ps: atom 1 is the projectile.
for k in $(seq 1 "$count"); do
  read -r _ top bottom height < "$out/data-$k.lmp"
  awk -v top="$top" -v bottom="$bottom" -v h="$height" -v k="$k" '
    /^ITEM: ATOMS/ { atoms = 1; next }
    atoms { if ($1 == 1) { r = ($4 > top + h && $7 > 0); t = ($4 < bottom - h && $7 < 0) }
            else if ($4 > top + h && $7 > 0) s++ }
    END { printf "%d %d %d %d\n", k, s, r, t }' "$out/final-$k.dump"
done > "$out/yields.txt"
awk -v seconds="$seconds" -v jobs="$jobs" '
  { n++; s += $2; q += $2 * $2; r += $3; t += $4 }
  END {
    mean = s / n; error = n > 1 ? sqrt((q - s * s / n) / (n - 1) / n) : 0
    printf "LAMMPS, Ar 1 keV -> Cu(100), embedded-atom copper, %d trajectories of 1 ps\n", n
    printf "  sputter yield (escape rule at 1 ps)  Y = %.2f +/- %.2f atoms/ion\n", mean, error
    printf "  reflection %.3f, transmission %.3f\n", r / n, t / n
    printf "Wall-clock time: %d s, %d trajectories at once\n", seconds, jobs
  }' "$out/yields.txt"
