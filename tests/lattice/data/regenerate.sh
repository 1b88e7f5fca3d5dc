#!/usr/bin/env bash
# LAMMPS's energies and forces (Debian packages lammps and lammps-data) of two copper
# cells with periodic sides, for the lattice tool's sums over periodic images: a bulk
# cell of 3x3x3 cubic cells (10.845 Å, less than twice the 5.507 Å cut-off of Mishin's
# copper, so that an atom meets several images of another) and a (100) slab of 3x3
# cells and 8 layers, open above and below; both displaced at random by up to 0.2 Å.
#   regenerate.sh    rewrites periodic-bulk.txt and periodic-slab.txt here
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
potential=/usr/share/lammps/potentials/Cu_mishin1.eam.alloy
command -v lmp >/dev/null || { echo "regenerate.sh: needs lmp (Debian package lammps)" >&2; exit 77; }
[ -f "$potential" ] || { echo "regenerate.sh: needs $potential (Debian package lammps-data)" >&2; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

make_case() {  # NAME BOUNDARY ZCELLS DESCRIPTION
  local name=$1 boundary=$2 zcells=$3 description=$4
  cat >"$work/$name.in" <<IN
units metal
atom_style atomic
boundary $boundary
atom_modify map array
lattice fcc 3.615
region box block 0 3 0 3 0 $zcells
create_box 1 box
create_atoms 1 box
mass 1 63.546
pair_style eam/alloy
pair_coeff * * $potential Cu
displace_atoms all random 0.2 0.2 0.2 2027 units box
thermo_style custom step pe
dump d all custom 1 $work/$name.dump id type x y z fx fy fz
dump_modify d sort id format float %.17g
run 0
print "ENERGY \$(pe:%.17g)"
print "BOX \$(lx:%.17g) \$(ly:%.17g) \$(lz:%.17g)"
IN
  (cd "$work" && lmp -in "$name.in" -log none -screen "$name.log" >/dev/null)
  {
    echo "# $description; Mishin's copper (Cu_mishin1.eam.alloy), LAMMPS pair_style eam/alloy."
    echo "# Units metal: positions in A, energy in eV, forces in eV/A."
    echo "periodic $(sed -n 's/^boundary //p' "$work/$name.in")"
    echo "box $(sed -n 's/^BOX //p' "$work/$name.log")"
    echo "energy $(sed -n 's/^ENERGY //p' "$work/$name.log")"
    echo "# x y z fx fy fz"
    awk 'f{print $3, $4, $5, $6, $7, $8} /^ITEM: ATOMS/{f=1}' "$work/$name.dump"
  } >"$here/$name.txt"
  echo "$name: $(($(wc -l <"$here/$name.txt") - 6)) atoms"
}
make_case periodic-bulk "p p p" 3 "A bulk cell of 3x3x3 cubic cells, periodic along x, y and z"
make_case periodic-slab "p p s" 3.6 "A (100) slab of 3x3 cubic cells and 8 layers, periodic along x and y"
