#!/usr/bin/env bash
# Reference energies and forces of LAMMPS (Debian package lammps, potentials from
# lammps-data) for the embedded-atom tests: each case's atoms are built and moved by
# LAMMPS (a block, a relaxation, a thermal run, a random cascade-like disorder), then
# LAMMPS evaluates the energy and the forces on exactly those positions.
#   regenerate.sh                 builds every case anew and rewrites the files here
#   regenerate.sh --evaluate DIR  evaluates the positions of the files here again into DIR
#                                 (same names), to compare with the committed values
# Nothing runs without being asked: the tests only read these files.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
potentials=/usr/share/lammps/potentials
command -v lmp >/dev/null || { echo "regenerate.sh: needs lmp (Debian package lammps)" >&2; exit 77; }
[ -d "$potentials" ] || { echo "regenerate.sh: needs $potentials (Debian package lammps-data)" >&2; exit 77; }

# Per case: STYLE FILE ELEMENTS…, a description, the LAMMPS commands that create the
# atoms and those that move them once the potential is set.
cases=(perfect-fcc-cu relaxed-cu100-slab thermal-1000k-cu cascade-cu cuni-alloy funcfl-cu-u3 alfe-fs nial-fs)
declare -A pair description build move
pair[perfect-fcc-cu]="eam/alloy Cu_mishin1.eam.alloy Cu"
description[perfect-fcc-cu]="Perfect fcc copper, a 4x4x4-cell block at Mishin's lattice constant 3.615 A"
build[perfect-fcc-cu]="lattice fcc 3.615
region block block 0 4 0 4 0 4
create_box 1 block
create_atoms 1 box"
pair[relaxed-cu100-slab]="eam/alloy Cu_mishin1.eam.alloy Cu"
description[relaxed-cu100-slab]="A Cu(100) slab of 4x4x3 cells with open faces, relaxed to forces below 1e-10 eV/A"
build[relaxed-cu100-slab]="lattice fcc 3.615
region block block 0 4 0 4 0 3
create_box 1 block
create_atoms 1 box"
move[relaxed-cu100-slab]="minimize 0 1e-10 10000 100000"
pair[thermal-1000k-cu]="eam/alloy Cu_mishin1.eam.alloy Cu"
description[thermal-1000k-cu]="A copper block of 4x4x4 cells after 2 ps of constant-energy motion started at 2000 K (about 1000 K)"
build[thermal-1000k-cu]="lattice fcc 3.615
region block block 0 4 0 4 0 4
create_box 1 block
create_atoms 1 box"
move[thermal-1000k-cu]="velocity all create 2000 4711 mom yes rot yes dist gaussian
fix nve all nve
run 2000
unfix nve"
pair[cascade-cu]="eam/alloy Cu_mishin1.eam.alloy Cu"
description[cascade-cu]="Cascade-like disorder: 5x5x5 cells of copper displaced at random by up to 0.9 A, atoms closer than 2.05 A removed"
build[cascade-cu]="lattice fcc 3.615
region block block 0 5 0 5 0 5
create_box 1 block
create_atoms 1 box"
move[cascade-cu]="displace_atoms all random 0.9 0.9 0.9 1234 units box
delete_atoms overlap 2.05 all all"
pair[cuni-alloy]="eam/alloy CuNi.eam.alloy Ni Cu"
description[cuni-alloy]="A random Cu-Ni fcc alloy of 4x4x4 cells (about half each), displaced at random by up to 0.15 A"
build[cuni-alloy]="lattice fcc 3.56
region block block 0 4 0 4 0 4
create_box 2 block
create_atoms 1 box
set type 1 type/fraction 2 0.5 815"
move[cuni-alloy]="displace_atoms all random 0.15 0.15 0.15 99 units box"
pair[funcfl-cu-u3]="eam Cu_u3.eam Cu"
description[funcfl-cu-u3]="Foiles's universal-3 copper (funcfl), 4x4x4 cells displaced at random by up to 0.15 A"
build[funcfl-cu-u3]="lattice fcc 3.615
region block block 0 4 0 4 0 4
create_box 1 block
create_atoms 1 box"
move[funcfl-cu-u3]="displace_atoms all random 0.15 0.15 0.15 77 units box"
pair[alfe-fs]="eam/fs AlFe_mm.eam.fs Al Fe"
description[alfe-fs]="Bcc iron with 30 % aluminium (Mendelev's Finnis-Sinclair Al-Fe), 5x5x5 cells displaced at random by up to 0.12 A"
build[alfe-fs]="lattice bcc 2.855
region block block 0 5 0 5 0 5
create_box 2 block
create_atoms 2 box
set type 2 type/fraction 1 0.3 4242"
move[alfe-fs]="displace_atoms all random 0.12 0.12 0.12 31 units box"
pair[nial-fs]="eam/fs NiAlH_jea.eam.fs Ni Al"
description[nial-fs]="A random fcc Ni-Al alloy (25 % Al) of Angelo, Moody and Baskes's Finnis-Sinclair Ni-Al-H, whose density depends on the giving element only: displaced at random by up to 0.12 A"
build[nial-fs]="lattice fcc 3.52
region block block 0 4 0 4 0 4
create_box 2 block
create_atoms 1 box
set type 1 type/fraction 2 0.25 5150"
move[nial-fs]="displace_atoms all random 0.12 0.12 0.12 53 units box"

source "$here/../lammps-evaluate.sh"

# A LAMMPS data file of a reference file's positions and types.
positions_of() {  # REFERENCE WORKDIR TYPES
  local reference="$1" work="$2" types="$3"
  awk -v types="$types" '
    /^atoms / {n = $2}
    /^[0-9]/ && n {t[++k] = $1; x[k] = $2; y[k] = $3; z[k] = $4}
    END {
      printf "positions\n\n%d atoms\n%d atom types\n\n", n, types
      lo = 1e30; hi = -1e30
      for (i = 1; i <= n; i++) {
        if (x[i] < lo) lo = x[i]; if (y[i] < lo) lo = y[i]; if (z[i] < lo) lo = z[i]
        if (x[i] > hi) hi = x[i]; if (y[i] > hi) hi = y[i]; if (z[i] > hi) hi = z[i]
      }
      for (d = 0; d < 3; d++) printf "%.17g %.17g %s %s\n", lo - 1, hi + 1, substr("xyz", d + 1, 1) "lo", substr("xyz", d + 1, 1) "hi"
      printf "\nMasses\n\n"
      for (t2 = 1; t2 <= types; t2++) printf "%d 1.0\n", t2
      printf "\nAtoms # atomic\n\n"
      for (i = 1; i <= n; i++) printf "%d %s %s %s %s\n", i, t[i], x[i], y[i], z[i]
    }' "$reference" >"$work/positions.data"
}

count_types() { read -r -a p <<<"${pair[$1]}"; echo $((${#p[@]} - 2)); }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ "${1:-}" = --evaluate ]; then
  out="${2:?regenerate.sh --evaluate DIR}"
  mkdir -p "$out"
  for name in "${cases[@]}"; do
    mkdir -p "$work/$name"
    positions_of "$here/$name.txt" "$work/$name" "$(count_types "$name")"
    evaluate "$name" "$work/$name" "$out/$name.txt" "s s s"
  done
  exit 0
fi
for name in "${cases[@]}"; do
  mkdir -p "$work/$name"
  read -r -a p <<<"${pair[$name]}"
  {
    echo "units metal"
    echo "atom_style atomic"
    echo "boundary s s s"
    echo "${build[$name]}"
    echo "mass * 1.0"
    pair_commands "${p[@]}"
    echo "neighbor 1.0 bin"
    echo "${move[$name]:-}"
    echo "write_data $work/$name/built.data"
  } >"$work/$name/build.in"
  (cd "$work/$name" && lmp -in build.in -log none -screen build.log >/dev/null)
  # The built positions go out with 17 significant digits and are evaluated as read back.
  awk '/^Atoms/{f=1; next} /^Velocities/{f=0} f && NF >= 5 {print $1, $2, $3, $4, $5}' \
    "$work/$name/built.data" | sort -n |
    awk -v n="$(awk '/ atoms$/{print $1; exit}' "$work/$name/built.data")" \
      'BEGIN{print "atoms " n} {printf "%s %.17g %.17g %.17g\n", $2, $3, $4, $5}' >"$work/$name/built.txt"
  positions_of "$work/$name/built.txt" "$work/$name" "$(count_types "$name")"
  evaluate "$name" "$work/$name" "$here/$name.txt" "s s s"
  echo "$name: $(sed -n 's/^atoms //p' "$here/$name.txt") atoms, energy $(sed -n 's/^energy //p' "$here/$name.txt") eV"
done
