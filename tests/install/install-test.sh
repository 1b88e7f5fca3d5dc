#!/usr/bin/env bash
# Installs the build into a fresh prefix and uses what landed there as a user would:
# every program's --help and --version, the man pages through man (the file formats of
# section 5 too), the shell
# completion, the campaign scripts on PATH and the quick example from the installed
# examples folder.
#   install-test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix with space"
# Man pages rendered in ASCII and wide, so that an option is never a hyphenated word.
export LC_ALL=C MANWIDTH=200

fail() { echo "install-test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
export PATH="$prefix/bin:$PATH"
programs=(zanth-run zanth-convert zanth-merge zanth-impacts zanth-lattice zanth-histograms zanth-plot)
[ -x "$prefix/bin/zanth" ] && programs+=(zanth)

for program in "${programs[@]}"; do
  [ "$(command -v "$program")" = "$prefix/bin/$program" ] || fail "$program is not on PATH from the prefix"
  help=$("$program" --help)
  [ -n "$help" ] || fail "$program --help printed nothing"
  "$program" --version | grep -Eq "^$program [0-9]+\.[0-9]+\.[0-9]+ \(build [^)]+\)$" ||
    fail "$program --version: $("$program" --version)"
  page=$(MANPATH="$prefix/share/man" man -P cat "$program" 2>/dev/null) ||
    fail "man $program did not render from the prefix"
  grep -q "^NAME" <<<"$page" || fail "man $program has no NAME section"
  # Every option the program's --help names is on its man page and in its completion.
  for option in $(grep -Eo -- '--[a-z][a-z-]*' <<<"$help" | grep -vx -- --option | sort -u); do
    grep -qF -- "$option" <<<"$page" || fail "man $program does not mention $option"
    grep -qF -- "$option" "$prefix/share/bash-completion/completions/$program" ||
      fail "the completion of $program does not offer $option"
  done
done

# The tables' schema beside the examples, for readers outside C++.
/usr/bin/python3 -c 'import json, sys; json.load(open(sys.argv[1], encoding="utf-8"))["tables"][1]["columns"]' \
  "$prefix/share/zanth/tables.json" || fail "share/zanth/tables.json is not the tables' schema"

# The desktop program without a display says so in one line of its own and exits 1.
if [ -x "$prefix/bin/zanth" ]; then
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM zanth >/dev/null 2>"$work/no-display" || status=$?
  [ "$status" -eq 1 ] && grep -q "^zanth: no window can be opened: no display could be reached" "$work/no-display" &&
    ! grep -q "Reinstalling" "$work/no-display" || fail "zanth without a display: status $status: $(cat "$work/no-display")"
fi

for script in zanth-campaign zanth-campaign-slurm zanth-copper-slab; do
  [ -x "$prefix/bin/$script" ] || fail "$script is not installed"
  status=0; "$script" >/dev/null 2>"$work/usage" || status=$?
  [ "$status" -eq 2 ] && grep -q usage "$work/usage" || fail "$script without arguments: status $status"
  page=$(MANPATH="$prefix/share/man" man -P cat "$script" 2>/dev/null) ||
    fail "man $script did not render from the prefix"
  grep -q "^SYNOPSIS" <<<"$page" || fail "man $script has no SYNOPSIS"
  # Every option of the usage text is on the man page and in the completion.
  completion=$(bash -c 'source "$1"; declare -f "$(complete -p "$2" | awk "{print \$3}")" _zanth_campaign_with' \
    _ "$prefix/share/bash-completion/completions/$script" "$script")
  for option in $(grep -Eo -- '(\[|^| )-(-[a-z]+|[a-z])\b' "$work/usage" | tr -d '[ ' | sort -u); do
    grep -qF -- "$option" <<<"$page" || fail "man $script does not mention $option"
    grep -qF -- "$option" <<<"$completion" || fail "the completion of $script does not offer $option"
  done
done
# The scripts give the version and build of the installed zanth-run; the campaign
# scripts under their installed names.
for pair in zanth-campaign=zanth-campaign zanth-campaign-slurm=zanth-campaign-slurm \
  zanth-copper-slab=copper-slab.sh; do
  script=${pair%%=*}
  [ "$("$script" --version)" = "${pair#*=} $(zanth-run --version | cut -d' ' -f2-)" ] ||
    fail "$script --version: $("$script" --version)"
done
slab=$(zanth-copper-slab 1 1 1)
[[ $slab == *"Cu(100) slab"* ]] || fail "zanth-copper-slab wrote no slab"

# The file formats in section 5, under the page's name and under each file kind's.
for page in zanth-files zanth.prj zanth.trg zanth.mdl zanth.run zanth.imp zanth.batch zanth.znt \
  zanth-stats; do
  formats=$(MANPATH="$prefix/share/man" man -P cat 5 "$page" 2>/dev/null) ||
    fail "man 5 $page did not render from the prefix"
  grep -q "^TARGET FILE (.trg)" <<<"$formats" && grep -q "^STATS.TXT" <<<"$formats" ||
    fail "man 5 $page does not hold the file formats"
done

# The completion offers the file kind of each place of a simulation's file list.
example="$prefix/share/zanth/examples/cu100-ar1kev"
offered=$(cd "$example" && bash -c '
  source "$1"
  COMP_WORDS=(zanth-run --terse ar1kev.prj ""); COMP_CWORD=3
  _zanth_run; printf "%s\n" "${COMPREPLY[@]}"' _ "$prefix/share/bash-completion/completions/zanth-run")
[ "$offered" = "cu100.trg" ] || fail "completion after the projectile offered: $offered"

# The quick example, straight from the installed folder, outputs in a folder of the user's.
mkdir "$work/run"
(cd "$work/run" && zanth-run "$example/ar1kev.prj" "$example/cu100.trg" "$example/cu.mdl" \
   "$example/cu100.run" "$example/points.imp" >log.txt 2>err.txt) || fail "the example failed: $(cat "$work/run/err.txt")"
[ -s "$work/run/STATS.TXT" ] && [ -s "$work/run/dynvars.znt" ] || fail "the example wrote no outputs"
grep -q "No. of sputtered atoms" "$work/run/log.txt" || fail "the example's log has no sputtering lines"
echo "install-test: all installed programs, pages, scripts and the example work from $prefix"
