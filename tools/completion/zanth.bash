# bash completion for the Zanth programs: their options, and for file arguments the
# files of the kind that place takes (.prj .trg .mdl .run .imp, then .znt records).
# Installed once per program name, as bash-completion looks it up by command.

# Files ending in one of the extensions given (any case), and folders to go into.
_zanth_files() {
  local IFS=$'\n' pattern
  pattern="@($(printf '%s|' "$@" | sed 's/|$//')|$(printf '%s|' "${@^^}" | sed 's/|$//'))"
  COMPREPLY=($(compgen -f -X "!*.${pattern}" -- "$cur"; compgen -d -- "$cur"))
  compopt -o filenames 2>/dev/null
}

# The extension of the file at position N (from 1) of a simulation's file list.
_zanth_simulation_kind() {
  case $1 in
    1) echo prj ;; 2) echo trg ;; 3) echo mdl ;; 4) echo run ;; 5) echo imp ;; *) echo znt ;;
  esac
}

# How many file names precede the word being completed (options and their values skipped).
_zanth_position() {
  local i n=0 valued=" $1 "
  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in
      --*=*) ;;
      -*) [[ $valued == *" ${COMP_WORDS[i]} "* ]] && ((i++)) ;;
      *) ((n++)) ;;
    esac
  done
  echo $((n + 1))
}

_zanth_run() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  case $prev in
    --batch) _zanth_files txt bat; return ;;
    --results | --emitted) _zanth_files csv; return ;;
    --impacts | --escape-height) COMPREPLY=(); return ;;
    --threads) COMPREPLY=($(compgen -W "1 2 4 8" -- "$cur")); return ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "--terse --raw --batch --impacts --results --emitted --escape-height --threads --exact-predictor --help --version" -- "$cur"))
    return
  fi
  _zanth_files "$(_zanth_simulation_kind "$(_zanth_position "--batch --impacts --results --emitted --escape-height --threads")")"
}

_zanth_merge() {
  local cur=${COMP_WORDS[COMP_CWORD]} i kind=csv
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "--results --emitted --dynvars --check --help --version" -- "$cur"))
    return
  fi
  for ((i = COMP_CWORD - 1; i > 0; i--)); do
    [[ ${COMP_WORDS[i]} == --dynvars ]] && { kind=znt; break; }
    [[ ${COMP_WORDS[i]} == --* ]] && break
  done
  _zanth_files "$kind"
}

_zanth_convert() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  case $prev in
    --target) _zanth_files trg; return ;;
    --projectile) _zanth_files prj; return ;;
    --output | -o) _zanth_files xyz extxyz; return ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "--velocities --target --projectile --output --help --version" -- "$cur"))
    return
  fi
  _zanth_files znt
}

_zanth_impacts() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  case $prev in
    -n | --seed) COMPREPLY=(); return ;;
    -o | --output) _zanth_files imp; return ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "-n --seed --stratified --output --help --version" -- "$cur"))
    return
  fi
  _zanth_files trg
}

_zanth_lattice() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  case $prev in
    --lattice) COMPREPLY=($(compgen -W "fcc bcc" -- "$cur")); return ;;
    --mass | --cutoff) COMPREPLY=(); return ;;
    --json) _zanth_files json; return ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "--lattice --mass --cutoff --json --help --version" -- "$cur"))
    return
  fi
  _zanth_files mdl
}

_zanth_histograms() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  case $prev in
    -o | --output-dir) compopt -o dirnames 2>/dev/null; COMPREPLY=($(compgen -d -- "$cur")); return ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "--refracted --output-dir --help --version" -- "$cur"))
    return
  fi
  _zanth_files csv
}

_zanth_plot() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  case $prev in
    -o | --output) _zanth_files png pdf; return ;;
    --json) _zanth_files json; return ;;
    --title) COMPREPLY=(); return ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "--output --json --title --help --version" -- "$cur"))
    return
  fi
  _zanth_files csv
}

# zanth-campaign and zanth-campaign-slurm: VALUED are the options that take a value,
# FLAGS the others.
_zanth_campaign_with() {
  local valued=$1 flags=$2 cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  case $prev in
    -o | --resume) compopt -o dirnames 2>/dev/null; COMPREPLY=($(compgen -d -- "$cur")); return ;;
  esac
  if [[ " $valued " == *" $prev "* ]]; then COMPREPLY=(); return; fi
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$valued $flags --resume --help --version" -- "$cur"))
    return
  fi
  _zanth_files "$(_zanth_simulation_kind "$(_zanth_position "$valued --resume")")"
}
_zanth_campaign() { _zanth_campaign_with "-j -n -t -o" "-e"; }
_zanth_campaign_slurm() { _zanth_campaign_with "-n -j -t -o -s -m" "-w -e"; }

_zanth_copper_slab() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  COMPREPLY=()
  if [[ $COMP_CWORD -eq 1 && $cur == -* ]]; then COMPREPLY=($(compgen -W "--help --version" -- "$cur")); fi
}

_zanth() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  COMPREPLY=($(compgen -W "--help --version" -- "$cur"))
}

shopt -s extglob
complete -F _zanth zanth
complete -F _zanth_run zanth-run
complete -F _zanth_merge zanth-merge
complete -F _zanth_convert zanth-convert
complete -F _zanth_impacts zanth-impacts
complete -F _zanth_lattice zanth-lattice
complete -F _zanth_histograms zanth-histograms
complete -F _zanth_plot zanth-plot
complete -F _zanth_campaign zanth-campaign
complete -F _zanth_campaign_slurm zanth-campaign-slurm
complete -F _zanth_copper_slab zanth-copper-slab
