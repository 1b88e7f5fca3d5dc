#!/usr/bin/env bash
# Follows the documents as installed, the way a new user would: every command of
# docs/getting-started.md's indented blocks, then the installed-copy block of the quick
# example's README, each in one shell, in order, as written, with HOME in a fresh folder
# so that `~/.local` is an install of this build; each line of a block that is no
# command is output the command before it must have printed. Two commands are not run
# as written: tools/setup.sh (it built the tree under test, and would build it again
# beside the other tests) and the 200 impact points, of which 8 are run (one minute of
# every core is no test); the lines printed after that have other figures.
#   getting-started-test.sh BUILD_DIR
set -euo pipefail
build=$(realpath -- "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "getting-started-test: $*" >&2; exit 1; }

export LC_ALL=C.UTF-8 MPLBACKEND=Agg
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
# The source tree the first block runs in: only its build folder is needed.
mkdir -p "$work/tree"
ln -s "$build" "$work/tree/build"

# The line as an extended regular expression in which every figure may be another.
figures_free() {
  sed -E 's/-?[0-9]+(\.[0-9]+)?(e[-+]?[0-9]+)?/\x01/g; s/[][\\.^$*+?(){}|]/\\&/g; s/\x01/[-0-9.e+]+/g' <<<"$1"
}

# The steps of PAGE's indented blocks (only its first block when BLOCKS is "first"), as
# a script that runs each command and checks each line of output shown after it.
steps_of() {
  local page=$1 blocks=$2 line first altered=0 fewer inside=0 block=0
  echo 'set -uo pipefail'
  echo 'fail() { echo "getting-started-test: $*" >&2; exit 1; }'
  # A command as written; its output kept for the lines that follow it.
  echo 'step() { echo "\$ $1" >&2; eval "$1" >"$output" 2>&1 || { cat "$output" >&2; fail "status $? of: $1"; }; }'
  echo 'shown() { grep -qxF -- "$1" "$output" || { cat "$output" >&2; fail "not printed: $1"; }; }'
  # After a command run on fewer impact points: the same line with other figures.
  echo 'worded() { grep -qxE -- "$1" "$output" || { cat "$output" >&2; fail "no line like: $1"; }; }'
  echo "output=$(printf %q "$work/output")"
  while IFS= read -r line; do
    if [[ $line != "    "[^\ ]* ]]; then
      [ -z "$line" ] || inside=0
      continue
    fi
    [ "$inside" = 1 ] || block=$((block + 1))
    inside=1
    [ "$blocks" = first ] && [ "$block" -gt 1 ] && break
    line=${line#    }
    first=${line%% *}
    case $line in
      "bash tools/setup.sh build"*) continue ;;
      "...") continue ;;
    esac
    if [[ $first == zanth* ]] || [ -n "$(type -t -- "$first" || true)" ]; then
      fewer=${line//-n 200 /-n 8 }
      [ "$fewer" = "$line" ] || altered=1
      printf 'step %q\n' "$fewer"
    elif [ "$altered" = 1 ]; then
      printf 'worded %q\n' "$(figures_free "$line")"
    else
      printf 'shown %q\n' "$line"
    fi
  done <"$page"
}

# Follows PAGE with a HOME of its own, from the fake source tree; BLOCKS as steps_of's.
follow() {
  local page=$1 blocks=$2 name=$3
  [ -f "$page" ] || fail "no $page"
  export HOME="$work/$name"
  # A fresh Debian user's PATH: Debian's python3, with the modules the set-up installs.
  export PATH="$HOME/.local/bin:/usr/local/bin:/usr/bin:/bin"
  mkdir -p "$HOME"
  steps_of "$page" "$blocks" >"$work/$name.sh"
  grep -q '^step ' "$work/$name.sh" || fail "no commands found in $page"
  (cd "$work/tree" && bash "$work/$name.sh") || fail "a command of $page failed (steps in $work/$name.sh)"
}

follow "$source_dir/docs/getting-started.md" all getting-started
cmp -s "$source_dir/docs/getting-started.md" "$HOME/.local/share/doc/zanth/getting-started.md" ||
  fail "the installed getting-started.md is not the source tree's"
for file in campaign/results.csv campaign/emitted.csv campaign/summary.txt \
  campaign/sputter-report.png campaign/energy-histogram.csv; do
  [ -s "$HOME/ar-on-cu/$file" ] || fail "the tutorial left no $file"
done
# "A new shell completes the options": bash-completion finds each program's completion
# under ~/.local by itself.
for program in zanth-run zanth-campaign zanth-plot; do
  bash -c 'source /usr/share/bash-completion/bash_completion && __load_completion "$1" && complete -p "$1"' \
    _ "$program" >/dev/null 2>&1 || fail "bash-completion does not find the completion of $program under ~/.local"
done

# The quick example's README from an install: its first block is the one for an
# installed copy (the install itself as getting-started's first block has it).
export HOME="$work/example"
mkdir -p "$HOME"
cmake --install "$build" --prefix "$HOME/.local" >/dev/null
follow "$source_dir/examples/cu100-ar1kev/README.md" first example
[ -s "$HOME/ar-on-cu/STATS.TXT" ] && [ -s "$HOME/ar-on-cu/oblique-dyn.znt" ] ||
  fail "the example's README run left no STATS.TXT or batch outputs"
echo "getting-started-test: every command of docs/getting-started.md and of the example's installed block ran from ~/.local"
