#!/usr/bin/env bash
# bench/lammps-compare.sh --quick on the build's binaries: it says what it ran on, both
# programs start from the same state, every table row has its header's cells, the rows
# that must be there are, each figure is a number, the exact-pass row says "not available"
# exactly when zanth-run lacks the pass, and the embedded-atom row is measured. Bad arguments are refused
# with status 2 before anything runs.
#     lammps-compare-test.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source_dir=$1 build=$2
script="$source_dir/bench/lammps-compare.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

for arguments in "--rounds 0" "--rounds x" "--frobnicate" "--build"; do
  # shellcheck disable=SC2086
  bash "$script" $arguments >/dev/null 2>"$build/lammps-compare-refused.txt"
  status=$?
  [ "$status" = 2 ] || fail "bench/lammps-compare.sh $arguments: status $status, not 2"
  grep -q "usage\|--rounds needs" "$build/lammps-compare-refused.txt" ||
    fail "bench/lammps-compare.sh $arguments: no usage or reason on stderr"
done

if ! command -v lmp >/dev/null; then
  echo "lmp is not installed (Debian's lammps): the comparison is skipped"
  exit 77
fi

out=$(bash "$script" --quick --build "$build") || fail "bench/lammps-compare.sh --quick failed"
printf '%s\n' "$out"

for line in "^machine: .*[0-9]+ CPUs, [0-9]+ cores$" "^LAMMPS: [0-9]" "^LAMMPS packages: .*MANYBODY" \
  "^load before: .*load average" "^load after: .*load average" "^round 1: load average [0-9]"; do
  grep -Eq "$line" <<<"$out" || fail "no line matching \"$line\""
done

# Both programs start from the same state: their initial potential energies agree to the
# interpolation of LAMMPS's tables (another impact point or thermal displacement is
# hundredths of an eV to eV away).
apart=$(sed -n 's/^same launched state, impact point 1: .*, \([0-9.]*\) eV apart$/\1/p' <<<"$out")
[ -n "$apart" ] || fail "no line comparing the initial energies of the launched states"
awk -v a="$apart" 'BEGIN { exit !(a <= 0.01) }' ||
  fail "zanth and LAMMPS start from different states: initial potential energies $apart eV apart"

# Every table: a header, a rule of as many cells, rows of as many cells.
awk -F'|' '
  /^\|/ {
    if (cells == 0) { cells = NF; header = $0; next }
    if (NF != cells) { print "a row of " NF - 2 " cells under a header of " cells - 2 ": " $0; bad = 1 }
    next
  }
  { cells = 0 }
  END { exit bad }' <<<"$out" || fail "a table row does not match its header"

# Cells that hold figures hold numbers (or "not available" where a feature is absent).
row() { grep -E "^\| $1 \|" <<<"$out"; }
numbers() {
  local line=$1 what=$2 cell
  IFS='|' read -ra cells <<<"$line"
  for cell in "${cells[@]:$3}"; do
    cell=$(echo "$cell" | xargs)
    [ -z "$cell" ] && continue
    [[ $cell =~ ^[0-9]+(\.[0-9]+)?$ ]] || fail "$what: \"$cell\" is not a figure in: $line"
  done
}
numbers "$(row 'Morse \(tables\) \| 2001')" "serial Morse row" 2
for t in 1 2; do numbers "$(row "2001 \| $t")" "threads row $t" 1; done

methods=("zanth default pass" "LAMMPS fixed step" "LAMMPS fix dt/reset")
if "$build/src/cli/zanth-run" --help | grep -q -- "--exact-predictor"; then
  methods+=("zanth exact predicted pass")
else
  row 'zanth exact predicted pass \| not available \| not available' >/dev/null ||
    fail "without --exact-predictor its row must say not available"
fi

eam=$(row 'EAM Cu_mishin1.eam.alloy \| 2001') || fail "no embedded-atom row"
grep -q "embedded-atom model line 19 taken" <<<"$out" ||
  fail "zanth-run reads model line 19: the embedded-atom row must be measured"
numbers "$eam" "embedded-atom row" 2

for method in "${methods[@]}"; do
  [ "$(row "$method" | wc -l)" -ge 2 ] || fail "$method: no ladder row and summary row"
  summary=$(row "$method" | tail -n 1)
  [[ $summary =~ \|\ ([^|]+\ fs[^|]*\ \|\ [0-9.]+\ \|\ [0-9.]+\ \|\ [0-9.-]+|not\ reached\ down\ to\ [0-9.]+\ fs\ \|\ -\ \|\ -\ \|\ -)\ \|$ ]] ||
    fail "$method: the summary row is neither a setting with its figures nor \"not reached\": $summary"
done
echo "lammps-compare --quick: the tables have their form"
