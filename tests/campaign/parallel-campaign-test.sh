#!/usr/bin/env bash
# tools/campaign-parallel.sh with the real binaries: merged files and summary equal the
# serial run's, with the default slice size and slices of five (the last of which runs
# past the end), under hostile names, and after --resume mends a campaign whose slices
# are missing, killed, halted or of changed inputs, or that was interrupted by Ctrl-C or
# SIGTERM. A run that stops early or loses output has the serial run's exit status. A
# resume keeps the campaign's -j; crafted settings run nothing; names that are no UTF-8
# merge as any other.
source "$(dirname "$0")/campaign-inputs.sh"
trap 'rm -rf "$scratch"' EXIT
command -v parallel >/dev/null || { echo "FAIL: GNU parallel is not installed (tools/setup.sh installs it)" >&2; exit 1; }
campaign() { bash "$tools/campaign-parallel.sh" "$@"; }

run_serial "$scratch/serial" "${inputs[@]}"
for options in "-j 4" "-j 3 -n 5"; do
  out="$scratch/campaign${options// /}"
  # shellcheck disable=SC2086
  campaign $options -o "$out" "${inputs[@]}" >"$out.summary" 2>"$out.err" ||
    { fail "campaign-parallel.sh $options: status $?"; cat "$out.err" >&2; continue; }
  compare_with_serial "$scratch/serial" "$out"
  cmp "$scratch/serial/summary.txt" "$out.summary" || fail "printed summary of $options"
done

# A second campaign into the same folder is refused before anything runs.
if campaign -o "$scratch/campaign-j4" "${inputs[@]}" 2>"$scratch/again.err"; then
  fail "a second campaign into the same folder was not refused"
fi
grep -q "already holds a campaign; finish it with --resume" "$scratch/again.err" || fail "no reason given for the refusal"

# Hostile names (and a line break at the end of the campaign folder's), given relative
# to their folder after "--": nothing runs as code, and the merge is that of the serial
# run on the same files.
hostile_inputs
hostile_out+=$'\n'
run_serial "$scratch/hostile-serial" "${hostile[@]}"
folder=$(dirname -- "${hostile[0]}")
relative=()
for f in "${hostile[@]}"; do relative+=("$(basename -- "$f")"); done
(cd -- "$folder" && campaign -j 3 -n 5 -o "$hostile_out" -- "${relative[@]}" >/dev/null 2>"$scratch/hostile.err") ||
  { fail "the campaign under hostile names: status $?"; cat "$scratch/hostile.err" >&2; }
compare_with_serial "$scratch/hostile-serial" "$hostile_out"
check_canary
check_line_break_refused campaign

# A bad impact line 7 stops the serial run there with status 1; so does the campaign.
awk 'NR == 7 { print "0.6 zz\r"; next } { print }' "${inputs[4]}" >"$scratch/bad.imp"
bad=("${inputs[@]:0:4}" "$scratch/bad.imp")
run_serial "$scratch/bad-serial" "${bad[@]}"
campaign_status=0
campaign -j 2 -n 3 -o "$scratch/bad" "${bad[@]}" >/dev/null 2>"$scratch/bad.err" || campaign_status=$?
[ "$campaign_status" -eq "$(cat "$scratch/bad-serial/status")" ] ||
  fail "a campaign stopped at impact point 7: status $campaign_status, the serial run's $(cat "$scratch/bad-serial/status")"
grep -q "The whole run stops at impact point 7" "$scratch/bad.err" || fail "the merge's reason was not printed"
grep -q "campaign: the run stops in slice .*: zanth-run: " "$scratch/bad.err" || fail "the stopped slice's reason line was not printed"
grep -q "campaign: its messages are in .*/err.txt" "$scratch/bad.err" || fail "the stopped slice's err.txt was not named"
compare_with_serial "$scratch/bad-serial" "$scratch/bad" results.csv emitted.csv dynvars.znt

# STATS.TXT on a full disk (/dev/full) costs the serial run its records, status 3; the
# same in every slice gives the campaign status 3, and the merged files are whole.
mkdir "$scratch/full-serial"
ln -s /dev/full "$scratch/full-serial/STATS.TXT"
run_serial "$scratch/full-serial" "${inputs[@]}"
printf '#!/bin/sh\nln -s /dev/full STATS.TXT\nexec %q "$@"\n' "$ZANTH_RUN" >"$scratch/full-disk-run"
chmod +x "$scratch/full-disk-run"
campaign_status=0
ZANTH_RUN="$scratch/full-disk-run" campaign -j 2 -n 5 -o "$scratch/full" "${inputs[@]}" >/dev/null 2>"$scratch/full.err" ||
  campaign_status=$?
[ "$campaign_status" -eq "$(cat "$scratch/full-serial/status")" ] ||
  fail "STATS.TXT lost in every slice: status $campaign_status, the serial run's $(cat "$scratch/full-serial/status")"
grep -q "a slice lost output" "$scratch/full.err" || fail "the lost output was not said"
compare_with_serial "$scratch/full-serial" "$scratch/full" results.csv emitted.csv dynvars.znt

# Slices of a finished campaign spoiled five ways: each is found, the merge alone says
# so with status 130, and --resume runs those five again and no other.
out="$scratch/spoiled"
campaign -j 4 -n 2 -o "$out" "${inputs[@]}" >/dev/null 2>&1 || fail "the campaign to spoil: status $?"
slices="$out/slices"
sed -i '/ target file: /s/(SHA-256 ./(SHA-256 0/' "$slices/0000000001/results.csv"
rm -r "$slices/0000000003"
sed -i '/ ended: /d' "$slices/0000000005/results.csv"
sed -i 's/ ended: .*/ ended: halted at impact point 7/' "$slices/0000000007/results.csv"
sed -i 's/ ended: .*/&; the model file changed during the run/' "$slices/0000000009/results.csv"
touch "$slices/0000000001/untouched" "$slices/0000000011/untouched" "$slices/0000000013/untouched"
merge_status=0
bash "$tools/campaign-merge.sh" "$out" >/dev/null 2>"$scratch/spoiled.err" || merge_status=$?
[ "$merge_status" -eq 130 ] || fail "the merge of spoiled slices: status $merge_status, not 130"
for expected in "0000000001: was run on input files that have changed since" "0000000003: never ran" \
  "0000000005: has no end line" "0000000007: ended: halted at impact point 7" \
  "0000000009: ended: slice done after impact point 10; the impact file goes on; the model file changed during the run"; do
  grep -q -F "$expected" "$out/summary.txt" || fail "summary.txt does not say $expected"
done
[ ! -e "$out/results.csv" ] || fail "a refused merge left a merged table"
campaign --resume "$out" -j 2 >/dev/null 2>"$scratch/resume.err" ||
  { fail "--resume: status $?"; cat "$scratch/resume.err" >&2; }
grep -q "5 slices to run again" "$scratch/resume.err" || fail "--resume did not run exactly the five slices"
[ -e "$slices/0000000011/untouched" ] && [ -e "$slices/0000000013/untouched" ] &&
  [ ! -e "$slices/0000000001/untouched" ] || fail "--resume ran a complete slice again or left a spoiled one"
compare_with_serial "$scratch/serial" "$out"

# -t THREADS: every slice runs zanth-run --threads THREADS, the merge is the serial run's,
# and a resumed campaign keeps the count (-t with --resume is a usage error).
out="$scratch/threaded"
printf '#!/bin/sh\nprintf "%%s %%s\\n" "$2" "$3" >>%q\nexec %q "$@"\n' "$scratch/threaded.args" "$ZANTH_RUN" \
  >"$scratch/threaded-run"
chmod +x "$scratch/threaded-run"
ZANTH_RUN="$scratch/threaded-run" campaign -j 2 -n 5 -t 3 -o "$out" "${inputs[@]}" >/dev/null 2>"$out.err" ||
  { fail "campaign-parallel.sh -t 3: status $?"; cat "$out.err" >&2; }
grep -q "on 3 threads each" "$out.err" || fail "-t 3: the threads per slice were not said"
rm -r "$out/slices/0000000006"
campaign --resume "$out" >/dev/null 2>&1 || fail "--resume of the campaign with -t 3: status $?"
[ "$(sort -u "$scratch/threaded.args")" = "--threads 3" ] && [ "$(wc -l <"$scratch/threaded.args")" -eq 4 ] ||
  fail "-t 3: the slices ran zanth-run with $(sort "$scratch/threaded.args" | uniq -c | tr '\n' ' ')"
compare_with_serial "$scratch/serial" "$out"
for options in "-t 0" "-t x" "-t 257"; do
  campaign_status=0
  # shellcheck disable=SC2086
  campaign $options -o "$scratch/bad-threads" "${inputs[@]}" 2>/dev/null || campaign_status=$?
  [ "$campaign_status" -eq 2 ] || fail "campaign-parallel.sh $options: status $campaign_status, not 2"
done
campaign_status=0
campaign --resume "$out" -t 2 2>/dev/null || campaign_status=$?
[ "$campaign_status" -eq 2 ] || fail "--resume with -t: status $campaign_status, not 2"

# -e: every slice runs the exact predicted pass, a resumed one too: the merge is the
# serial run whose run file asks for it by its option line, and not the default run.
{ cat "${inputs[3]}"; printf 'exact-predictor\r\n'; } >"$scratch/exact.run"
run_serial "$scratch/exact-serial" "${inputs[@]:0:3}" "$scratch/exact.run" "${inputs[4]}"
exact="$scratch/exact"
campaign -j 2 -n 5 -e -o "$exact" "${inputs[@]}" >/dev/null 2>"$exact.err" ||
  { fail "campaign-parallel.sh -e: status $?"; cat "$exact.err" >&2; }
rm -r "$exact/slices/0000000006"
campaign --resume "$exact" >/dev/null 2>&1 || fail "--resume of the campaign with -e: status $?"
compare_with_serial "$scratch/exact-serial" "$exact" dynvars.znt
! cmp -s "$scratch/serial/dynvars.znt" "$exact/dynvars.znt" || fail "-e: the slices ran the default pass"
campaign_status=0
campaign --resume "$exact" -e 2>/dev/null || campaign_status=$?
[ "$campaign_status" -eq 2 ] || fail "--resume with -e: status $campaign_status, not 2"

# Ctrl-C (SIGINT to the foreground process group, as a terminal sends it) and SIGTERM
# to the script alone, while the first slice runs: the campaign ends with status 130
# and --resume finishes it.
# A resumed campaign keeps the -j it was started with unless given again, before or
# after --resume.
rm -r "$out/slices/0000000006"
campaign --resume "$out" >/dev/null 2>"$out.resume.err" || fail "--resume keeping -j: status $?"
grep -q "1 slices to run again, 2 at a time" "$out.resume.err" || fail "--resume did not keep -j 2: $(cat "$out.resume.err")"
rm -r "$out/slices/0000000006"
campaign -j 1 --resume "$out" >/dev/null 2>"$out.resume.err" || fail "-j 1 --resume: status $?"
grep -q "1 slices to run again, 1 at a time" "$out.resume.err" || fail "-j 1 before --resume was not taken: $(cat "$out.resume.err")"
compare_with_serial "$scratch/serial" "$out"

# The settings are data: a crafted value runs nothing, in a resume and in a Slurm slice
# job, and is refused as damage.
crafted="$scratch/crafted"
cp -r "$out" "$crafted"
printf '%s\0' 'size=a[$(touch '"$scratch"'/crafted-ran)]' >>"$crafted/campaign-settings"
campaign_status=0
campaign --resume "$crafted" >/dev/null 2>"$crafted.err" || campaign_status=$?
[ "$campaign_status" -eq 1 ] && grep -q "is damaged" "$crafted.err" || fail "a crafted size: status $campaign_status"
campaign_status=0
SLURM_ARRAY_TASK_ID=0 bash "$tools/slurm/campaign-slice.sbatch" "$crafted" >/dev/null 2>"$crafted.err" ||
  campaign_status=$?
[ "$campaign_status" -eq 1 ] && grep -q "is damaged" "$crafted.err" || fail "a crafted size in a slice job: status $campaign_status"
[ ! -e "$scratch/crafted-ran" ] || fail "a crafted campaign-settings value ran a command"

# Input names that are no UTF-8 (a byte 0xFF in their folder's name), under a UTF-8
# locale: the slices' digests are read as bytes, and the merge is the serial run's.
bytes_folder="$scratch/"$'\xff'"-inputs"
mkdir "$bytes_folder"
cp "${inputs[@]}" "$bytes_folder"
bytes=()
for f in "${inputs[@]}"; do bytes+=("$bytes_folder/$(basename -- "$f")"); done
run_serial "$scratch/bytes-serial" "${bytes[@]}"
LC_ALL=C.UTF-8 campaign -j 2 -n 5 -o "$scratch/bytes" "${bytes[@]}" >/dev/null 2>"$scratch/bytes.err" ||
  { fail "a campaign on a non-UTF-8 path: status $?"; cat "$scratch/bytes.err" >&2; }
LC_ALL=C.UTF-8 campaign --resume "$scratch/bytes" >/dev/null 2>"$scratch/bytes.err" ||
  fail "--resume of a finished campaign on a non-UTF-8 path: status $?"
grep -q "0 slices to run again" "$scratch/bytes.err" || fail "a finished non-UTF-8 campaign ran slices again"
compare_with_serial "$scratch/bytes-serial" "$scratch/bytes"

slow_inputs
run_serial "$scratch/slow-serial" "${slow[@]}"
for signal in INT TERM; do
  out="$scratch/slow-$signal"
  setsid bash "$tools/campaign-parallel.sh" -j 1 -n 6 -o "$out" "${slow[@]}" >/dev/null 2>"$out.err" &
  pid=$!
  until grep -q -s '^1,1,' "$out/slices/0000000001/results.csv"; do sleep 0.01; done
  if [ $signal = INT ]; then kill -INT -- "-$pid"; else kill -TERM "$pid"; fi
  campaign_status=0
  wait "$pid" || campaign_status=$?
  [ "$campaign_status" -eq 130 ] || fail "SIG$signal during the campaign: status $campaign_status, not 130"
  grep -q -- "--resume" "$out/summary.txt" || fail "SIG$signal: summary.txt does not say to resume"
  grep -q "ended: halted at impact point" "$out/summary.txt" || fail "SIG$signal did not halt the running slice"
  # Written as --resume=OUT, the way people type an option's value too.
  campaign --resume="$out" >/dev/null 2>"$out.err" || { fail "--resume=OUT after SIG$signal: status $?"; cat "$out.err" >&2; }
  compare_with_serial "$scratch/slow-serial" "$out"
done

# SIGTERM 50 ms after the script starts, before GNU parallel is ready: the campaign halts
# (status 130) and --resume finishes it.
out="$scratch/early-term"
bash "$tools/campaign-parallel.sh" -j 1 -n 6 -o "$out" "${slow[@]}" >/dev/null 2>"$out.err" &
pid=$!
sleep 0.05
kill -TERM "$pid"
campaign_status=0
wait "$pid" || campaign_status=$?
[ "$campaign_status" -eq 130 ] || fail "SIGTERM 50 ms after the start: status $campaign_status, not 130"
campaign --resume "$out" >/dev/null 2>"$out.err" || { fail "--resume after an early SIGTERM: status $?"; cat "$out.err" >&2; }
compare_with_serial "$scratch/slow-serial" "$out"

# A folder that a kill left with an empty slices folder and no settings takes a new
# campaign; one with slices but no settings is refused with what to do.
mkdir -p "$scratch/killed/slices"
campaign -j 2 -n 5 -o "$scratch/killed" "${inputs[@]}" >/dev/null 2>"$scratch/killed.err" ||
  fail "a campaign into a folder a kill left empty: status $?"
mkdir -p "$scratch/killed-late/slices/0000000001"
campaign_status=0
campaign -o "$scratch/killed-late" "${inputs[@]}" >/dev/null 2>"$scratch/killed-late.err" || campaign_status=$?
[ "$campaign_status" -eq 1 ] && grep -q "holds slices but no campaign-settings" "$scratch/killed-late.err" ||
  fail "slices without settings: status $campaign_status, $(cat "$scratch/killed-late.err")"

# Under its installed name (the wrapper sets ZANTH_SCRIPT_NAME) the script speaks with it.
ZANTH_SCRIPT_NAME=zanth-campaign campaign --version | grep -q "^zanth-campaign " || fail "--version under the installed name"
{ ZANTH_SCRIPT_NAME=zanth-campaign campaign -j x 2>&1 || true; } | grep -q "^usage: zanth-campaign " || fail "usage under the installed name"

[ $status -ne 0 ] || echo "campaign-parallel.sh: merged files equal the serial run's"
exit $status
