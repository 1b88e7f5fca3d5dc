#!/usr/bin/env bash
# bench/step-error.sh --quick on the build's binaries: a row of figures for each initial
# time step of the default pass, rows of the exact pass exactly when zanth-run has
# --exact-predictor, every row with its header's cells. Bad arguments get status 2.
#     step-error-test.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source_dir=$1 build=$2
script="$source_dir/bench/step-error.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

for arguments in "--rounds 0" "--frobnicate" "--build"; do
  # shellcheck disable=SC2086
  bash "$script" $arguments >/dev/null 2>&1
  status=$?
  [ "$status" = 2 ] || fail "bench/step-error.sh $arguments: status $status, not 2"
done

out=$(bash "$script" --quick --build "$build") || fail "bench/step-error.sh --quick failed"
printf '%s\n' "$out"
header=$(grep -c '^| predicted pass |' <<<"$out")
[ "$header" = 1 ] || fail "no table header"
passes=(default)
"$build/src/cli/zanth-run" --help | grep -q -- "--exact-predictor" && passes+=(exact)
grep -q '^| exact |' <<<"$out" && [ ${#passes[@]} = 1 ] &&
  fail "rows of the exact pass without --exact-predictor"
for pass in "${passes[@]}"; do
  for step in 0.2 0.1; do
    line=$(grep -E "^\| $pass \| $step \|" <<<"$out") || fail "no row for the $pass pass at $step fs"
    [[ $line =~ ^\|\ $pass\ \|\ $step(\ \|\ [0-9]+(\.[0-9]+)?){5}\ \|$ ]] ||
      fail "the $pass pass at $step fs: a row that is not five figures: $line"
  done
done
echo "step-error --quick: the table has its form"
