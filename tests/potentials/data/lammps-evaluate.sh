# The evaluation that the regenerate.sh scripts of the LAMMPS reference data share: the
# pair commands of a case, and LAMMPS's energy and forces on the positions of a data file
# written out as a reference file. Sourced; uses the script's `potentials` and its
# per-case `pair` (STYLE FILE ELEMENTS…) and `description`.

pair_commands() {  # STYLE FILE ELEMENTS…
  local style="$1" file="$2"
  shift 2
  echo "pair_style $style"
  if [ "$style" = eam ]; then
    echo "pair_coeff 1 1 $potentials/$file"
  else
    echo "pair_coeff * * $potentials/$file $*"
  fi
}

# Evaluates positions.data (a LAMMPS data file) into NAME.txt with 17 significant digits.
# BOUNDARY is LAMMPS's (`s s s` free, `p p s` periodic along x and y); a periodic cell's
# file also holds `period LX LY` and `origin X0 Y0` (Å).
evaluate() {  # CASE WORKDIR OUT BOUNDARY
  local name="$1" work="$2" out="$3" boundary="$4"
  read -r -a p <<<"${pair[$name]}"
  {
    echo "units metal"
    echo "atom_style atomic"
    echo "boundary $boundary"
    echo "atom_modify map array"
    echo "read_data $work/positions.data"
    pair_commands "${p[@]}"
    echo "neighbor 1.0 bin"
    echo "thermo_style custom step pe"
    echo "thermo_modify format float %.17g"
    echo "dump d all custom 1 $work/forces.dump id type x y z fx fy fz"
    echo "dump_modify d sort id format float %.17g"
    echo "run 0"
    echo 'print "ENERGY $(pe:%.17g)"'
    if [ "$boundary" != "s s s" ]; then
      echo 'print "PERIOD $(lx:%.17g) $(ly:%.17g)"'
      echo 'print "ORIGIN $(xlo:%.17g) $(ylo:%.17g)"'
    fi
  } >"$work/evaluate.in"
  (cd "$work" && lmp -in evaluate.in -log none -screen evaluate.log >/dev/null)
  {
    echo "# ${description[$name]}."
    echo "# LAMMPS $(lmp -h | sed -n 's/^Large-scale Atomic\/Molecular Massively Parallel Simulator - //p' | head -1), units metal: positions in A, energy in eV, forces in eV/A."
    echo "style ${p[0]}"
    echo "potential ${p[1]}"
    echo "elements ${p[*]:2}"
    if [ "$boundary" != "s s s" ]; then
      echo "period $(sed -n 's/^PERIOD //p' "$work/evaluate.log")"
      echo "origin $(sed -n 's/^ORIGIN //p' "$work/evaluate.log")"
    fi
    echo "energy $(sed -n 's/^ENERGY //p' "$work/evaluate.log")"
    echo "atoms $(awk '/^ITEM: NUMBER OF ATOMS/{getline; print; exit}' "$work/forces.dump")"
    echo "# type x y z fx fy fz"
    awk 'f{print $2, $3, $4, $5, $6, $7, $8} /^ITEM: ATOMS/{f=1}' "$work/forces.dump"
  } >"$out"
}
