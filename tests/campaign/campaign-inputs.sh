# Sourced by the campaign script tests: the campaigns they run, their serial runs, and
# the comparison of a campaign folder with its serial run.
#   $1 zanth-run, $2 zanth-merge, $3 the tools folder, $4 the data folder
set -euo pipefail
export ZANTH_RUN=$1 ZANTH_MERGE=$2
tools=$3
data=$(realpath "$4")
scratch=$(mktemp -d)
cd "$scratch"
status=0
fail() {
  printf 'FAIL: %s\n' "$1" >&2
  status=1
}

# The twelve-point campaign on a small thermal copper target.
inputs=("$data/ar1kev.prj" "$data/cu-small.trg" "$data/cu.mdl" "$data/campaign.run" "$data/twelve.imp")

# The same on a target of 1024 atoms, slow enough (a tenth of a second a trajectory)
# that a slice of six can be stopped while it runs.
slow_inputs() {
  mkdir "$scratch/slow"
  bash "$tools/copper-slab.sh" 8 8 8 >"$scratch/slow/cu-1024.trg"
  slow=("${inputs[0]}" "$scratch/slow/cu-1024.trg" "${inputs[@]:2}")
}

# The twelve-point campaign under names that a careless script would run as code (the
# canary file CANARY would appear) or read as options: every input in a folder and
# under a name of its own with blanks, quotes, $(), backticks, braces, GNU parallel's
# replacement strings, Slurm's %j and a leading dash. Sets hostile (the five inputs),
# hostile_out (a campaign folder of the same kind) and canary.
hostile_inputs() {
  canary=PWNED-$$
  local code="\$(touch $canary) \`touch $canary\` {=qx{touch $canary}=} {} {#} {%}"
  local folder="$scratch/-in 'q' \"dq\" $code 50%j"
  mkdir -- "$folder"
  hostile=("$folder/-e;qx{touch $canary}.prj" "$folder/p{=qx{touch $canary}=}.trg"
    "$folder/\$(touch $canary).mdl" "$folder/\`touch $canary\`.run" "$folder/-- %j %% {}.imp")
  local k
  for k in 0 1 2 3 4; do cp -- "${inputs[k]}" "${hostile[k]}"; done
  hostile_out="$scratch/-out 'q' \"dq\" $code %j {1}"
}

# Nothing the hostile names hold ran anywhere in the scratch folder.
# A line break in an input's name would tear the results table: the campaign command
# RUNNER refuses it, says why and makes nothing.
check_line_break_refused() {
  local runner=$1 name="$scratch/two"$'\n'"lines.imp"
  cp "${inputs[4]}" "$name"
  if "$runner" -o "$scratch/newline" "${inputs[@]:0:4}" "$name" 2>"$scratch/newline.err"; then
    fail "an impact file name with a line break was not refused"
  fi
  grep -q "a line break in an input file's name" "$scratch/newline.err" || fail "no reason given for the line break"
  [ ! -e "$scratch/newline" ] || fail "the refused campaign left its folder"
}

check_canary() {
  if [ -n "$(find "$scratch" -name "$canary*" -print -quit)" ] || [ -e "/tmp/$canary" ]; then
    fail "a file name was run as code ($canary exists)"
  fi
}

# Runs the whole impact file of INPUTS serially in folder SERIAL, as one zanth-run;
# its exit status goes to SERIAL/status.
run_serial() {
  local serial=$1 run_status=0
  shift
  mkdir -p "$serial"
  (cd "$serial" && "$ZANTH_RUN" --terse --results results.csv --emitted emitted.csv \
    -- "$@" inivars.znt dynvars.znt >log.txt 2>summary.txt) || run_status=$?
  echo "$run_status" >"$serial/status"
}

# A table from its rules line ("# Zanth ...") on: the lines before it say who wrote it,
# when and where (docs/records.md), and differ between the serial run and the merge.
from_rules() { sed -n '/^# Zanth /,$p' -- "$1"; }

# The campaign folder's merged files must be the serial run's, byte for byte (the
# tables from their rules lines on), and its summary.txt the serial run's summary
# (unless FILES name fewer).
compare_with_serial() {
  local serial=$1 campaign=$2 file files=("${@:3}")
  [ ${#files[@]} -gt 0 ] || files=(results.csv emitted.csv dynvars.znt summary.txt)
  for file in "${files[@]}"; do
    if [[ $file == *.csv ]]; then
      [ -s "$serial/$file" ] && [ -s "$campaign/$file" ] && cmp -s <(from_rules "$serial/$file") <(from_rules "$campaign/$file") ||
        fail "$campaign/$file differs from the serial run's"
    else
      cmp -- "$serial/$file" "$campaign/$file" || fail "$campaign/$file differs from the serial run's"
    fi
  done
}
