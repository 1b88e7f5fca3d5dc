# Shared by the campaign scripts (sourced, not run): where the programs are, how many
# impact points a file can hold, and the slices' folders.

tools_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# The program NAME: $ZANTH_RUN / $ZANTH_MERGE if set, else the build tree's, else PATH's.
find_program() {
  local name=$1 variable=$2 built=$3
  if [ -n "${!variable:-}" ]; then
    echo "${!variable}"
  elif [ -x "$tools_dir/../build/$built" ]; then
    echo "$tools_dir/../build/$built"
  elif command -v "$name" >/dev/null; then
    command -v "$name"
  else
    echo "campaign: $name not found (build the project, or set $variable)" >&2
    return 1
  fi
}
zanth_run() { find_program zanth-run ZANTH_RUN src/cli/zanth-run; }
zanth_merge() { find_program zanth-merge ZANTH_MERGE src/merge/zanth-merge; }

# At least as many impact points as the whole run has: one per line end (CR LF, CR or
# LF) and one more, since an empty last line or an empty file still runs a trajectory.
# Slices past the real end run nothing and merge as nothing.
impact_points_at_most() {
  perl -0777 -ne 'my $n = () = /\r\n|\r|\n/g; print $n + 1, "\n"' "$1"
}

# The folder of the slice that starts at impact point FIRST: zero-padded, so that a
# glob lists the slices in order.
slice_dir() { printf '%s/slices/%010d' "$1" "$2"; }

absolute() { realpath -- "$1"; }
