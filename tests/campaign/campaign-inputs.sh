# Sourced by the campaign script tests: the twelve-point campaign on a small thermal
# copper target, its serial run, and the comparison of a campaign folder with it.
#   $1 zanth-run, $2 zanth-merge, $3 the tools folder, $4 the data folder
set -euo pipefail
export ZANTH_RUN=$1 ZANTH_MERGE=$2
tools=$3
data=$(realpath "$4")
inputs=("$data/ar1kev.prj" "$data/cu-small.trg" "$data/cu.mdl" "$data/campaign.run" "$data/twelve.imp")
scratch=$(mktemp -d)

run_serial() {
  mkdir -p "$scratch/serial"
  (cd "$scratch/serial" && "$ZANTH_RUN" --terse --results results.csv --emitted emitted.csv \
    "${inputs[@]}" inivars.znt dynvars.znt >log.txt 2>summary.txt)
}

# The campaign folder's merged files must be the serial run's, byte for byte.
compare_with_serial() {
  local campaign=$1 file status=0
  for file in results.csv emitted.csv dynvars.znt; do
    if ! cmp "$scratch/serial/$file" "$campaign/$file"; then
      echo "FAIL: $campaign/$file differs from the serial run's" >&2
      status=1
    fi
  done
  return $status
}
