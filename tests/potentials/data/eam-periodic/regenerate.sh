#!/usr/bin/env bash
# Reference energies and forces of LAMMPS (Debian package lammps, potentials from
# lammps-data) for copper slabs whose sides repeat: periodic along x and y, free along z,
# as a run with periodic sides sees its target. Each case's atoms are built and moved by
# LAMMPS (a relaxation, random displacements of the atoms near the seams, atoms pushed
# across them), then LAMMPS evaluates the energy and the forces on exactly those positions.
#   regenerate.sh                 builds every case anew and rewrites the files here
#   regenerate.sh --evaluate DIR  evaluates the positions of the files here again into DIR
#                                 (same names), to compare with the committed values
# Nothing runs without being asked: the tests only read these files.
#
# A file holds, besides the lines of ../eam: `period LX LY`, the lengths of the repeat
# along x and y (Å), and `origin X0 Y0`, the corner of the repeated cell (Å). The positions
# are LAMMPS's, wrapped into [X0, X0 + LX) × [Y0, Y0 + LY); an atom pushed across a seam
# sits at the other side of the cell.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
potentials=/usr/share/lammps/potentials
command -v lmp >/dev/null || { echo "regenerate.sh: needs lmp (Debian package lammps)" >&2; exit 77; }
[ -d "$potentials" ] || { echo "regenerate.sh: needs $potentials (Debian package lammps-data)" >&2; exit 77; }

# Per case: STYLE FILE ELEMENTS…, a description, the LAMMPS commands that create the
# atoms and those that move them once the potential is set.
cases=(relaxed-periodic-cu100 seam-displaced-cu100 seam-displaced-cu100-u3)
declare -A pair description build move
# A Cu(100) slab of 5x5x4 conventional cells: 18.075 Å wide, more than twice the cut-off
# of either potential (5.507 Å, 4.95 Å).
slab="lattice fcc 3.615
region cell block 0 5 0 5 0 4
create_box 1 cell
create_atoms 1 box"
# Random displacements of every atom, larger ones within 2 Å of either seam, and three
# atoms pushed across a seam (atom 4 along x, atom 5 along y, atom 1 across the corner),
# which LAMMPS wraps to the other side of the cell.
seam="displace_atoms all random 0.05 0.05 0.05 2718 units box
region nearx block INF 2.0 INF INF INF INF units box
region farx block 16.075 INF INF INF INF INF units box
region neary block INF INF INF 2.0 INF INF units box
region fary block INF INF 16.075 INF INF INF units box
region seams union 4 nearx farx neary fary
group seams region seams
displace_atoms seams random 0.3 0.3 0.3 3141 units box
group corner id 1
displace_atoms corner move -0.45 -0.3 0.0 units box
group alongx id 4
displace_atoms alongx move -0.4 0.0 0.1 units box
group alongy id 5
displace_atoms alongy move 0.05 -0.25 0.0 units box"
pair[relaxed-periodic-cu100]="eam/alloy Cu_mishin1.eam.alloy Cu"
description[relaxed-periodic-cu100]="A Cu(100) slab of 5x5x4 cells, periodic along x and y, free along z, relaxed to forces below 1e-10 eV/A"
build[relaxed-periodic-cu100]="$slab"
move[relaxed-periodic-cu100]="minimize 0 1e-10 10000 100000"
pair[seam-displaced-cu100]="eam/alloy Cu_mishin1.eam.alloy Cu"
description[seam-displaced-cu100]="A Cu(100) slab of 5x5x4 cells, periodic along x and y, free along z: every atom displaced at random by up to 0.05 A, those within 2 A of a seam by up to 0.3 A more, atoms 1, 4 and 5 pushed across a seam"
build[seam-displaced-cu100]="$slab"
move[seam-displaced-cu100]="$seam"
pair[seam-displaced-cu100-u3]="eam Cu_u3.eam Cu"
description[seam-displaced-cu100-u3]="Foiles's universal-3 copper (funcfl) on the slab of seam-displaced-cu100: 5x5x4 cells, periodic along x and y, free along z, the same displacements near the seams"
build[seam-displaced-cu100-u3]="$slab"
move[seam-displaced-cu100-u3]="$seam"

source "$here/../lammps-evaluate.sh"

# A LAMMPS data file of a reference file's positions and types, in its periodic cell.
positions_of() {  # REFERENCE WORKDIR
  local reference="$1" work="$2"
  awk '
    /^period / {lx = $2; ly = $3}
    /^origin / {x0 = $2; y0 = $3}
    /^atoms / {n = $2}
    /^[0-9]/ && n {t[++k] = $1; x[k] = $2; y[k] = $3; z[k] = $4}
    END {
      printf "positions\n\n%d atoms\n1 atom types\n\n", n
      lo = 1e30; hi = -1e30
      for (i = 1; i <= n; i++) { if (z[i] < lo) lo = z[i]; if (z[i] > hi) hi = z[i] }
      printf "%.17g %.17g xlo xhi\n", x0, x0 + lx
      printf "%.17g %.17g ylo yhi\n", y0, y0 + ly
      printf "%.17g %.17g zlo zhi\n", lo - 1, hi + 1
      printf "\nMasses\n\n1 63.546\n\nAtoms # atomic\n\n"
      for (i = 1; i <= n; i++) printf "%d %s %s %s %s\n", i, t[i], x[i], y[i], z[i]
    }' "$reference" >"$work/positions.data"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ "${1:-}" = --evaluate ]; then
  out="${2:?regenerate.sh --evaluate DIR}"
  mkdir -p "$out"
  for name in "${cases[@]}"; do
    mkdir -p "$work/$name"
    positions_of "$here/$name.txt" "$work/$name"
    evaluate "$name" "$work/$name" "$out/$name.txt" "p p s"
  done
  exit 0
fi
for name in "${cases[@]}"; do
  mkdir -p "$work/$name"
  read -r -a p <<<"${pair[$name]}"
  {
    echo "units metal"
    echo "atom_style atomic"
    echo "boundary p p s"
    echo "atom_modify map array"
    echo "${build[$name]}"
    echo "mass * 63.546"
    pair_commands "${p[@]}"
    echo "neighbor 1.0 bin"
    echo "${move[$name]:-}"
    echo "write_data $work/$name/built.data"
  } >"$work/$name/build.in"
  (cd "$work/$name" && lmp -in build.in -log none -screen build.log >/dev/null)
  # The built positions (wrapped into the cell; image flags dropped) go out with 17
  # significant digits and are evaluated as read back.
  awk '
    / xlo xhi$/ {x0 = $1; lx = $2 - $1}
    / ylo yhi$/ {y0 = $1; ly = $2 - $1}
    / atoms$/ && !n {n = $1}
    /^Atoms/ {f = 1; next}
    /^Velocities/ {f = 0}
    f && NF >= 5 {line[$1] = sprintf("%s %.17g %.17g %.17g", $2, $3, $4, $5)}
    END {
      printf "period %.17g %.17g\norigin %.17g %.17g\natoms %d\n", lx, ly, x0, y0, n
      for (i = 1; i <= n; i++) print line[i]
    }' "$work/$name/built.data" >"$work/$name/built.txt"
  positions_of "$work/$name/built.txt" "$work/$name"
  evaluate "$name" "$work/$name" "$here/$name.txt" "p p s"
  echo "$name: $(sed -n 's/^atoms //p' "$here/$name.txt") atoms, energy $(sed -n 's/^energy //p' "$here/$name.txt") eV"
done
