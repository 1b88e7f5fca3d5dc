#!/usr/bin/env bash
# tools/slurm/submit-campaign.sh on a single-node Slurm of its own: munged with a fresh
# key, slurmctld and slurmd on loopback ports, all state in a scratch folder, and a
# MaxArraySize of 4, below the campaigns' impact points. The merged files must be the
# serial run's: with the slice size chosen to fit the array, under hostile names, with
# a throttle and options for the slices and the merge apart, after a slice resubmitted
# by hand, and after --resume mends a campaign with a slice cancelled and another
# halted while they ran (a resume beside a running campaign refused). A campaign that
# stops early has the serial run's status, and a failed submission leaves nothing
# behind. The daemons are stopped, by their process ids, however the test ends. Where
# slurmd cannot start for want of control groups (none mounted, as in some containers)
# the test is skipped: exit status 77, the reason on one line.
source "$(dirname "$0")/campaign-inputs.sh"

pids=()
# True while the process runs; a daemon's zombie (no init reaps it in some containers)
# counts as gone.
running() {
  local state
  state=$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null) || return 1
  [ "$state" != Z ]
}
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  # The daemons write their state as they stop: the folder goes once they are gone, and
  # a leftover file must not turn the test's own status into a failure.
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do running "$pid" || break; sleep 0.1; done
  done
  cd /
  rm -rf "$scratch" || true
}
trap cleanup EXIT

for program in munged slurmctld slurmd sbatch sinfo; do
  command -v "$program" >/dev/null ||
    { echo "FAIL: $program is not installed (tools/setup.sh installs slurm-wlm and munge)" >&2; exit 1; }
done

cluster="$scratch/slurm"
mkdir -p "$cluster/munge" "$cluster/state" "$cluster/spool" "$cluster/log"
chmod 755 "$cluster/munge"
head -c 1024 /dev/urandom >"$cluster/munge.key"
chmod 400 "$cluster/munge.key"
# As root munged needs --force; the socket stays in the scratch folder.
munged --force --socket="$cluster/munge/socket" --key-file="$cluster/munge.key" \
  --pid-file="$cluster/munge/pid" --log-file="$cluster/log/munged.log" \
  --seed-file="$cluster/munge/seed"
pids+=("$(cat "$cluster/munge/pid")")

# Two free loopback ports for the controller and the node daemon.
free_port() {
  local port
  while :; do
    port=$((20000 + RANDOM % 30000))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return; }
  done
}
host=$(hostname -s)
export SLURM_CONF="$cluster/slurm.conf"
cat >"$SLURM_CONF" <<CONF
ClusterName=zanthtest
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$cluster/munge/socket
StateSaveLocation=$cluster/state
SlurmdSpoolDir=$cluster/spool
SlurmctldPidFile=$cluster/slurmctld.pid
SlurmdPidFile=$cluster/slurmd.pid
SlurmctldLogFile=$cluster/log/slurmctld.log
SlurmdLogFile=$cluster/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SchedulerType=sched/backfill
MpiDefault=none
ReturnToService=2
NodeName=zanthnode NodeAddr=127.0.0.1 NodeHostname=$host CPUs=$(nproc) State=UNKNOWN
MaxArraySize=4
# Schedule at once and keep finished jobs briefly, so that sbatch --wait polls every 2 s.
SchedulerParameters=batch_sched_delay=0,sched_interval=1,sched_min_interval=0
MinJobAge=5
PartitionName=zanth Nodes=zanthnode Default=YES MaxTime=INFINITE State=UP
CONF

show_logs() { tail -n 20 "$cluster"/log/*.log >&2; }
skip_without_control_groups() {
  local reason
  reason=$(grep -m1 -i cgroup "$cluster/log/slurmd.log" 2>/dev/null | sed 's/^\[[^]]*\] *//') || true
  [ -n "$reason" ] || return 0
  echo "SKIP: slurmd cannot start on this machine, it has no usable control groups ($reason)"
  exit 77
}
slurmctld -f "$SLURM_CONF" || { echo "FAIL: slurmctld did not start" >&2; show_logs; exit 1; }
for _ in $(seq 50); do [ -s "$cluster/slurmctld.pid" ] && break; sleep 0.1; done
pids+=("$(cat "$cluster/slurmctld.pid")")
slurmd -f "$SLURM_CONF" -N zanthnode ||
  { skip_without_control_groups; echo "FAIL: slurmd did not start" >&2; show_logs; exit 1; }
for _ in $(seq 50); do [ -s "$cluster/slurmd.pid" ] && break; sleep 0.1; done
pids+=("$(cat "$cluster/slurmd.pid")")
ready=""
for _ in $(seq 100); do
  if sinfo -h -N -o %t 2>/dev/null | grep -q idle; then ready=yes; break; fi
  sleep 0.2
done
[ -n "$ready" ] ||
  { skip_without_control_groups; echo "FAIL: the Slurm node did not become idle" >&2; show_logs; exit 1; }

submit() { bash "$tools/slurm/submit-campaign.sh" "$@"; }
# Waits until no job of the campaign in OUT is in the queue.
wait_for_campaign() {
  local job
  while read -r job; do
    while squeue -h -j "$job" 2>/dev/null | grep -q .; do sleep 0.1; done
  done <"$1/slurm-jobs"
}
run_serial "$scratch/serial" "${inputs[@]}"

# Thirteen impact points at most, four array tasks at most: slices of 1 are refused
# before anything is made, and the default size fits the array.
out="$scratch/campaign"
if submit -n 1 -o "$out" "${inputs[@]}" 2>"$scratch/too-many.err"; then fail "13 tasks were submitted to a MaxArraySize of 4"; fi
grep -q "more than this cluster's MaxArraySize of 4: choose -n 4 or more" "$scratch/too-many.err" ||
  fail "no reason given for the refused slice size"
# An sbatch that fails (an unknown partition for the merge) takes the submission back.
if submit -w -o "$out" -m --partition=nosuch "${inputs[@]}" 2>"$scratch/no-partition.err"; then
  fail "a merge job on an unknown partition was submitted"
fi
grep -q "sbatch did not take the merge job; the submission is taken back" "$scratch/no-partition.err" ||
  fail "no reason given for the failed submission"
[ ! -e "$out" ] || fail "a failed submission left $out"
[ -z "$(squeue -h)" ] || fail "a failed submission left jobs in the queue"
submit -w -o "$out" "${inputs[@]}" >"$scratch/submit.out" 2>&1 ||
  { fail "the campaign's merge job failed"; cat "$scratch/submit.out" "$out"/logs/* >&2; show_logs; }
compare_with_serial "$scratch/serial" "$out"
grep -q -F "$(cat "$scratch/serial/summary.txt")" "$scratch/submit.out" || fail "-w did not print the summary"
logs=$(find "$out/logs" -name 'slurm-*.out' | wc -l)
[ "$logs" -eq 5 ] || fail "$logs of Slurm's output files in OUT/logs, not 5 (4 tasks and the merge)"
[ -z "$(find "$out" -maxdepth 1 -name 'slurm-*.out')" ] || fail "Slurm's output files at the top of OUT"
grep -q "No trajectory" "$out/slices/0000000013/err.txt" || fail "slice 13 ran"

# A slice lost and resubmitted by hand, with none of the campaign's environment.
rm -r "$out/slices/0000000009"
env -u ZANTH_RUN -u ZANTH_MERGE sbatch --wait --array=2 --chdir="$out/logs" \
  "$tools/slurm/campaign-slice.sbatch" "$out" >/dev/null 2>"$scratch/by-hand.err" ||
  { fail "the slice resubmitted by hand: status $?"; cat "$scratch/by-hand.err" "$out"/logs/slurm-*_2.out >&2; }
bash "$tools/campaign-merge.sh" "$out" >/dev/null || fail "the merge after the slice resubmitted by hand: status $?"
compare_with_serial "$scratch/serial" "$out"

# Hostile names (and a line break in the campaign folder's), given relative to their
# folder after "--", two tasks at a time on two threads each, each job with options of
# its own.
hostile_inputs
hostile_out+=$'\n'"line two"
run_serial "$scratch/hostile-serial" "${hostile[@]}"
folder=$(dirname -- "${hostile[0]}")
relative=()
for f in "${hostile[@]}"; do relative+=("$(basename -- "$f")"); done
(cd -- "$folder" && submit -j 2 -t 2 -o "$hostile_out" -s --job-name=hostile-slice -m --job-name=hostile-merge \
  -- "${relative[@]}" -- --nice=1 >/dev/null 2>"$scratch/hostile.err") ||
  { fail "the campaign under hostile names: status $?"; cat "$scratch/hostile.err" >&2; }
{ read -r array && read -r merge; } <"$hostile_out/slurm-jobs"
scontrol show job "$array" | grep -q "ArrayTaskThrottle=2" || fail "the array runs without the throttle of 2"
scontrol show job "$array" | grep -q "CPUs/Task=2" || fail "-t 2: the tasks do not ask for two CPUs each"
for job in "$array hostile-slice" "$merge hostile-merge"; do
  shown=$(scontrol show job "${job% *}")
  grep -q "JobName=${job#* }\b" <<<"$shown" && grep -q "Nice=1\b" <<<"$shown" ||
    fail "job ${job% *} lacks its own option or the common one"
done
wait_for_campaign "$hostile_out"
compare_with_serial "$scratch/hostile-serial" "$hostile_out"
check_canary
check_line_break_refused submit

# A bad impact line 7 stops the serial run there with status 1; so does the campaign.
awk 'NR == 7 { print "0.6 zz\r"; next } { print }' "${inputs[4]}" >"$scratch/bad.imp"
bad=("${inputs[@]:0:4}" "$scratch/bad.imp")
run_serial "$scratch/bad-serial" "${bad[@]}"
campaign_status=0
submit -w -o "$scratch/bad" "${bad[@]}" >/dev/null 2>&1 || campaign_status=$?
[ "$campaign_status" -eq "$(cat "$scratch/bad-serial/status")" ] ||
  fail "a campaign stopped at impact point 7: status $campaign_status, the serial run's $(cat "$scratch/bad-serial/status")"
grep -q "The whole run stops at impact point 7" "$scratch/bad/summary.txt" || fail "summary.txt does not give the merge's reason"
compare_with_serial "$scratch/bad-serial" "$scratch/bad" results.csv emitted.csv dynvars.znt

# One task at a time: the first slice cancelled (scancel: SIGTERM to every process of
# the job) and the second sent what Slurm sends before its time limit (SIGUSR1 to the
# job script alone), each while it runs: both halt. The merge finds both and ends with
# status 130;
# --resume submits those two alone, and the merge equals the serial run's.
slow_inputs
run_serial "$scratch/slow-serial" "${slow[@]}"
out="$scratch/slow"
submit -n 6 -j 1 -o "$out" "${slow[@]}" 2>/dev/null || fail "the slow campaign: status $?"
read -r array <"$out/slurm-jobs"
until grep -q -s '^1,1,' "$out/slices/0000000001/results.csv"; do sleep 0.01; done
scancel "${array}_0"
until grep -q -s '^1,7,' "$out/slices/0000000007/results.csv"; do sleep 0.01; done
scancel --batch --signal=USR1 "${array}_1"
wait_for_campaign "$out"
grep -q "ended: halted at impact point" "$out/slices/0000000007/results.csv" || fail "SIGUSR1 did not halt the slice"
for expected in "0000000001: ended: halted" "0000000007: ended: halted"; do
  grep -q "$expected" "$out/summary.txt" || fail "summary.txt does not list $expected"
done
# While a campaign-parallel.sh works in the folder (it holds the settings' lock, taken
# here in its place), --resume is refused and submits nothing.
resume_status=0
(flock -x 9 && submit --resume="$out" -w >/dev/null 2>"$scratch/locked.err") 9<"$out/campaign-settings" || resume_status=$?
[ "$resume_status" -ne 0 ] && grep -q "a campaign is running in" "$scratch/locked.err" ||
  fail "--resume beside a running campaign: status $resume_status, $(cat "$scratch/locked.err")"
submit --resume="$out" -w >/dev/null 2>"$scratch/resume.err" || { fail "--resume: status $?"; cat "$scratch/resume.err" >&2; }
grep -q "2 slices of 6 impact points" "$scratch/resume.err" || fail "--resume did not submit exactly the two slices"
compare_with_serial "$scratch/slow-serial" "$out"

[ $status -ne 0 ] || echo "Slurm job arrays: merged files equal the serial run's"
exit $status
