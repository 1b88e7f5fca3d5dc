#!/usr/bin/env bash
# Follows docs/getting-started.md as installed, the way a new user would: every command
# of its indented blocks runs in one shell, in order, as written, with HOME in a fresh
# folder, so that `~/.local` is an install of this build; each line of a block that is
# no command is output the command before it must have printed. Two commands are not
# run as written: tools/setup.sh (it built the tree under test, and would build it again
# beside the other tests) and the 200 impact points, of which 8 are run (one minute of
# every core is no test).
#   getting-started-test.sh BUILD_DIR
set -euo pipefail
build=$(realpath -- "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "getting-started-test: $*" >&2; exit 1; }

export HOME="$work/home" LC_ALL=C.UTF-8 MPLBACKEND=Agg
mkdir -p "$HOME" "$work/tree"
# A fresh Debian user's PATH: Debian's python3, with the modules the set-up installs.
export PATH="$HOME/.local/bin:/usr/local/bin:/usr/bin:/bin"
# The source tree the first block runs in: only its build folder is needed.
ln -s "$build" "$work/tree/build"
cd "$work/tree"

# The first block installs the page itself: read it from the source tree the build
# came from, and check after the install that the installed copy is the same.
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
page="$source_dir/docs/getting-started.md"
[ -f "$page" ] || fail "no $page"

# The line as an extended regular expression in which every figure may be another.
figures_free() {
  sed -E 's/-?[0-9]+(\.[0-9]+)?(e[-+]?[0-9]+)?/\x01/g; s/[][\\.^$*+?(){}|]/\\&/g; s/\x01/[-0-9.e+]+/g' <<<"$1"
}

script="$work/steps.sh"
{
  echo 'set -uo pipefail'
  echo 'fail() { echo "getting-started-test: $*" >&2; exit 1; }'
  # A command as written; its output kept for the lines that follow it.
  echo 'step() { echo "\$ $1" >&2; eval "$1" >"$output" 2>&1 || { cat "$output" >&2; fail "status $? of: $1"; }; }'
  echo 'shown() { grep -qxF -- "$1" "$output" || { cat "$output" >&2; fail "not printed: $1"; }; }'
  # After a command run on fewer impact points: the same line with other figures.
  echo 'worded() { grep -qxE -- "$1" "$output" || { cat "$output" >&2; fail "no line like: $1"; }; }'
  echo "output=$(printf %q "$work/output")"
  while IFS= read -r line; do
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
    elif [ "${altered:-0}" = 1 ]; then
      printf 'worded %q\n' "$(figures_free "$line")"
    else
      printf 'shown %q\n' "$line"
    fi
  done < <(grep -E '^    [^ ]' "$page")
} >"$script"
grep -q '^step ' "$script" || fail "no commands found in $page"
bash "$script" || fail "a command of docs/getting-started.md failed (steps in $script)"

# "A new shell completes the options": bash-completion finds each program's completion
# under ~/.local by itself.
for program in zanth-run zanth-campaign zanth-plot; do
  bash -c 'source /usr/share/bash-completion/bash_completion && __load_completion "$1" && complete -p "$1"' \
    _ "$program" >/dev/null 2>&1 || fail "bash-completion does not find the completion of $program under ~/.local"
done
cmp -s "$page" "$HOME/.local/share/doc/zanth/getting-started.md" ||
  fail "the installed getting-started.md is not the source tree's"
for file in campaign/results.csv campaign/emitted.csv campaign/summary.txt \
  campaign/sputter-report.png campaign/energy-histogram.csv; do
  [ -s "$HOME/ar-on-cu/$file" ] || fail "the tutorial left no $file"
done
echo "getting-started-test: every command of docs/getting-started.md ran from ~/.local"
