# Shared by the campaign scripts (sourced, not run): where the programs are, the
# campaign's settings in its folder, the slices and whether each has a complete table.
#
# No name is ever code: names reach other programs only as whole arguments after "--"
# or as absolute paths, or on stdin, never inside a command line for a second shell.

tools_dir="$(CDPATH='' cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)"

# The program NAME: $ZANTH_RUN / $ZANTH_MERGE if set, else the build tree's, else PATH's.
find_program() {
  local name=$1 variable=$2 built=$3
  if [ -n "${!variable:-}" ]; then
    realpath -- "${!variable}"
  elif [ -x "$tools_dir/../build/$built" ]; then
    realpath -- "$tools_dir/../build/$built"
  elif command -v "$name" >/dev/null; then
    command -v "$name"
  else
    echo "campaign: $name not found (build the project, or set $variable)" >&2
    return 1
  fi
}
zanth_run() { find_program zanth-run ZANTH_RUN src/cli/zanth-run; }
zanth_merge() { find_program zanth-merge ZANTH_MERGE src/merge/zanth-merge; }

# The --version line of the script NAME: the version and build of the zanth-run it
# drives, which come from the same tree (the build's, or the installation's).
print_version() {
  local program line
  program=$(zanth_run) || return 1
  line=$("$program" --version) || return 1
  printf '%s %s\n' "$1" "${line#zanth-run }"
}

# Answers --help (the comment at the top of SCRIPT) or --version for the script NAME and
# exits; returns when the first ARGUMENT is neither.
answer_help_or_version() {
  local script=$1 name=$2
  case "${3:-}" in
    -h | --help)
      # Under its installed name (zanth-campaign) the help names that.
      LC_ALL=C sed -n '2,/^set -euo pipefail/{/^set /d; s/^# \{0,1\}//; p}' -- "$script" |
        LC_ALL=C sed "s|$name|$(speaking_name "$name")|g"
      exit 0
      ;;
    --version)
      print_version "$(speaking_name "$name")"
      exit
      ;;
  esac
}

# The name a script speaks with: the installed one its wrapper on PATH sets
# (ZANTH_SCRIPT_NAME, e.g. zanth-campaign), else NAME (campaign-parallel.sh).
speaking_name() { printf '%s' "${ZANTH_SCRIPT_NAME:-$1}"; }

# A leading "--resume OUT" or "--resume=OUT": sets resume to yes and out to OUT, and
# resume_arguments to the number of arguments taken (0 without it). Calls the script's
# usage when OUT is missing.
read_resume() {
  resume_arguments=0
  if [ "${1:-}" = --resume ]; then
    [ $# -ge 2 ] || usage
    resume=yes out=$2 resume_arguments=2
  elif [[ ${1:-} == --resume=* ]]; then
    resume=yes out=${1#--resume=} resume_arguments=1
  fi
}

# The arguments with a "--resume OUT" or "--resume=OUT" that follows options moved to the
# front, where read_resume takes it ("-j 2 --resume OUT" as "--resume OUT -j 2"), into
# the array resume_first. Options stop at "--" or the first argument that is none.
resume_to_front() {
  local -a before=() found=()
  resume_first=()
  while [ $# -gt 0 ]; do
    case $1 in
      --resume) [ $# -ge 2 ] || usage; found=("$1" "$2"); shift 2; break ;;
      --resume=*) found=("$1"); shift; break ;;
      --) break ;;
      -?) before+=("$1"); [ $# -ge 2 ] && { before+=("$2"); shift; }; shift ;;
      -*) before+=("$1"); shift ;;
      *) break ;;
    esac
  done
  resume_first=("${found[@]}" "${before[@]}" "$@")
}

# Sets the variable NAME to the absolute form of PATH, every byte of it (a command
# substitution would drop a name's trailing line breaks); OPTIONS go to realpath.
absolute() {
  local name=$1 path=$2 result
  shift 2
  result=$(realpath "$@" -- "$path" && echo x) || return 1
  printf -v "$name" '%s' "${result%$'\n'x}"
}

# Refuses a name that a results table cannot record: the table keeps each input's name
# on one comment line, so a line break would tear it.
check_recordable() {
  local program=$1 name=$2
  if [[ $name == *$'\n'* || $name == *$'\r'* ]]; then
    printf '%s: a line break in an input file'"'"'s name or folder cannot be recorded in the results table: %q\n' \
      "$program" "$name" >&2
    return 1
  fi
}

# At least as many impact points as the whole run has: one per line end (CR LF, CR or
# LF) and one more, since an empty last line or an empty file still runs a trajectory.
# Slices past the real end run nothing and merge as nothing.
impact_points_at_most() {
  perl -0777 -ne 'my $n = () = /\r\n|\r|\n/g; print $n + 1, "\n"' <"$1"
}

# The campaign's settings, kept in OUT so that a resumed campaign, a slice job and a slice
# resubmitted by hand all run as the first submission did: NAME=VALUE fields, each ended
# by a NUL byte, since a file name may hold any other byte.
settings_file() { printf '%s/campaign-settings' "$1"; }

write_settings() {
  local out=$1 size=$2 threads=$3 run=$4 merge=$5
  shift 5
  local file
  file=$(settings_file "$out")
  # Whole or not at all: a kill while it is written leaves no settings.
  printf '%s\0' "size=$size" "threads=$threads" "tools=$tools_dir" "zanth-run=$run" "zanth-merge=$merge" \
    "projectile=$1" "target=$2" "model=$3" "run=$4" "impact=$5" >"$file.part"
  mv -f -- "$file.part" "$file"
}

# Keeps the slices at once that the campaign was started with (-j JOBS), for a resume
# that gives none: one more NAME=VALUE field.
remember_jobs() { printf '%s\0' "jobs=$2" >>"$(settings_file "$1")"; }

# Keeps the exact predicted pass (-e) for every slice: one more NAME=VALUE field.
remember_exact_predictor() { printf '%s\0' "exact-predictor=yes" >>"$(settings_file "$1")"; }

# Sets size, threads (zanth-run's --threads for each slice; 1 for a campaign that
# names none), exact_predictor ("yes" for zanth-run --exact-predictor), run_program, merge_program, inputs (the five input files in order) and
# settings_jobs (the -j the campaign was started with; empty when it gave none).
read_settings() {
  local file field
  file=$(settings_file "$1")
  if [ ! -f "$file" ]; then
    echo "campaign: $1 holds no campaign (no campaign-settings in it)" >&2
    return 1
  fi
  size="" threads=1 exact_predictor="" run_program="" merge_program="" inputs=("" "" "" "" "") settings_jobs=""
  while IFS= read -r -d '' field; do
    case $field in
      size=*) size=${field#size=} ;;
      jobs=*) settings_jobs=${field#jobs=} ;;
      threads=*) threads=${field#threads=} ;;
      exact-predictor=*) exact_predictor=${field#exact-predictor=} ;;
      zanth-run=*) run_program=${field#zanth-run=} ;;
      zanth-merge=*) merge_program=${field#zanth-merge=} ;;
      projectile=*) inputs[0]=${field#projectile=} ;;
      target=*) inputs[1]=${field#target=} ;;
      model=*) inputs[2]=${field#model=} ;;
      run=*) inputs[3]=${field#run=} ;;
      impact=*) inputs[4]=${field#impact=} ;;
    esac
  done <"$file"
  # Every value is checked as data before it is used (a number before any arithmetic).
  if ! [[ $size =~ ^[1-9][0-9]{0,17}$ ]] || ! [[ $threads =~ ^[1-9][0-9]{0,2}$ ]] ||
    ! [[ $exact_predictor =~ ^(yes)?$ ]] ||
    ! [[ $settings_jobs =~ ^([1-9][0-9]{0,5})?$ ]] || [ ! -x "$run_program" ] || [ ! -x "$merge_program" ] ||
    [ -z "${inputs[4]}" ]; then
    echo "campaign: $file is damaged" >&2
    return 1
  fi
}

# The folder of the slice that starts at impact point FIRST: zero-padded, so that a
# glob lists the slices in order.
slice_dir() { printf '%s/slices/%010d' "$1" "$2"; }

# The first impact point of every slice of the campaign in OUT (read_settings first).
slice_firsts() {
  seq 1 "$size" "$(impact_points_at_most "${inputs[4]}")"
}

# Why the slice in DIR must run (again), or nothing when its results table is complete
# (read_settings first): zanth-merge --check decides.
slice_incomplete() {
  local dir=$1
  if [ ! -d "$dir" ]; then
    echo "never ran"
    return
  fi
  # Status 1 comes with the reason on stdout. Any other failure must not pass the slice
  # as complete.
  local status=0
  "$merge_program" --check "$dir/results.csv" "${inputs[@]}" || status=$?
  [ "$status" -le 1 ] || echo "could not be checked (zanth-merge --check ended with status $status)"
}

# The campaign in OUT (read_settings first): "FIRST REASON" for each slice that must
# run (again), one a line.
incomplete_slices() {
  local out=$1 first reason
  for first in $(slice_firsts); do
    reason=$(slice_incomplete "$(slice_dir "$out" "$first")")
    [ -z "$reason" ] || echo "$first $reason"
  done
}
