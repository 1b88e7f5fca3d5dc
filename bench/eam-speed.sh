#!/usr/bin/env bash
# zanth's embedded-atom copper against LAMMPS's eam/alloy per atom-step, on the first
# trajectory of examples/cu100-ar1kev-eam (5185 atoms): zanth runs it for FS
# femtoseconds (its own step adaptation; the steps from its log), LAMMPS runs the same
# launched state (bench/EamYieldInputs.cpp) for the same number of steps at zanth's
# initial step, with the same potential file and splice tables, neighbour lists checked
# every step with a 1 Å skin. Each side's time is its whole process (zanth) or its loop
# (LAMMPS's "Loop time"), the median of ROUNDS interleaved rounds, one core each.
#
#   bench/eam-speed.sh [FS [ROUNDS]]      (default 100 fs, 3 rounds)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
example="$root/examples/cu100-ar1kev-eam"
fs=${1:-100} rounds=${2:-3}
command -v lmp >/dev/null || { echo "eam-speed: needs lmp (Debian package lammps)" >&2; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
head -1 "$example/impacts.imp" >"$work/one.imp"
sed "8s/^[0-9.]*/$fs/" "$example/yield.run" >"$work/short.run"
"$root/build/bench/eam_yield_inputs" "$example/ar1kev.prj" "$example/cu100.trg" "$example/cu.mdl" \
  "$work/short.run" "$work/one.imp" "$work" >/dev/null
zanth() {
  (cd "$work" && /usr/bin/time -f "%e" "$root/build/src/cli/zanth-run" "$example/ar1kev.prj" \
     "$example/cu100.trg" "$example/cu.mdl" short.run one.imp >zanth.log 2>time.txt)
  steps=$(sed -n 's/^: No. of timesteps executed = //p' "$work/zanth.log")
  echo "$(tail -1 "$work/time.txt") $steps"
}
read -r _ steps < <(zanth)
dt=$(awk 'NR == 6 { printf "%.10g", $1 * 1e12 }' "$work/short.run")
potential=$(awk 'NR == 19 { print $2 }' "$example/cu.mdl")
cat >"$work/in.lmp" <<LAMMPS
units metal
atom_style atomic
atom_modify map array
boundary s s s
read_data data-1.lmp
pair_style hybrid/overlay eam/alloy table linear 20000
pair_coeff * * eam/alloy $potential NULL Cu
pair_coeff 1 1 none
pair_coeff 1 2 table pair.table PROJECTILE $(awk 'NR == 9 { print $1 }' "$work/short.run")
pair_coeff 2 2 table pair.table SPLICE $(awk 'NR == 10 { print $1 }' "$example/cu.mdl")
neighbor 1.0 bin
neigh_modify every 1 delay 0 check yes
fix move all nve
timestep $dt
thermo $steps
run $steps
LAMMPS
atoms=$(($(wc -l <"$example/cu100.trg") + 1))
zt=() lt=()
for r in $(seq "$rounds"); do
  read -r t _ < <(zanth)
  zt+=("$t")
  lt+=("$(cd "$work" && lmp -nocite -screen none -log lammps.log -in in.lmp >/dev/null && sed -n 's/^Loop time of \([0-9.e+-]*\) .*/\1/p' lammps.log)")
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
z=$(median "${zt[@]}") l=$(median "${lt[@]}")
awk -v z="$z" -v l="$l" -v s="$steps" -v n="$atoms" -v load="$(cut -d' ' -f1 /proc/loadavg)" 'BEGIN {
  printf "%d atoms, %d steps (%s), load %s\n", n, s, "median of the rounds", load
  printf "  zanth  %.3f s  %.1f ns per atom-step (two force evaluations per step)\n", z, z / s / n * 1e9
  printf "  LAMMPS %.3f s  %.1f ns per atom-step (one)\n", l, l / s / n * 1e9
  printf "  zanth / LAMMPS = %.2f\n", z / l }'
