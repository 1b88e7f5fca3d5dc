#!/usr/bin/env bash
# tools/copper-slab.sh refuses arguments that are not positive counts (and a lattice
# constant that is not a positive finite number) with its usage, exit 2 and nothing on
# stdout, and writes the slab for good ones.
#   copper-slab-test.sh SOURCE_DIR
set -euo pipefail
slab="$1/tools/copper-slab.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "copper-slab-test: $*" >&2; exit 1; }

refused=(
  "12 x 12 16"  # "12 x 12 cells" read as words: the x is a count
  "16x 12 12"   # a count with a unit stuck to it
  "12 12 x16"
  "0 4 4"
  "4 -1 4"
  "4 4 1.5"
  "4 4 ''"
  "4 4 4 abc"
  "4 4 4 0"
  "4 4 4 -3.6"
  "4 4 4 3,6"   # a decimal comma
  "4 4 4 1e400" # overflows to inf
  "4 4"
  "4 4 4 3.6 extra"
)
for arguments in "${refused[@]}"; do
  status=0
  eval "timeout 20 bash \"\$slab\" $arguments" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -eq 2 ] || fail "copper-slab.sh $arguments: status $status, not 2"
  [ ! -s "$work/out" ] || fail "copper-slab.sh $arguments wrote $(wc -c <"$work/out") bytes"
  grep -q "^usage:" "$work/err" || fail "copper-slab.sh $arguments: no usage in: $(cat "$work/err")"
done

# Good arguments, a leading zero and an exponent among them: 2 atoms per cell and layer.
for case in "3 2 4:48" "08 1 1:16" "2 2 2 3.6e0:16" "1 1 1 .5:2"; do
  arguments=${case%:*}
  # shellcheck disable=SC2086
  atoms=$(bash "$slab" $arguments | wc -l) || fail "copper-slab.sh $arguments failed"
  [ "$atoms" -eq "${case#*:}" ] || fail "copper-slab.sh $arguments wrote $atoms atoms, not ${case#*:}"
done
status=0
bash "$slab" 100 100 100 >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 2 ] && [ ! -s "$work/out" ] || fail "a slab past 8190 atoms: status $status"
echo "copper-slab-test: every bad argument refused, every good one written"
