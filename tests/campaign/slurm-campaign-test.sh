#!/usr/bin/env bash
# tools/slurm/submit-campaign.sh on a single-node Slurm of its own: munged with a fresh
# key, slurmctld and slurmd on loopback ports, all state in a scratch folder. The job
# array of the twelve-point campaign in slices of three and the merge after it; the
# merged files must be the serial run's. The daemons are stopped, by their process ids,
# however the test ends.
source "$(dirname "$0")/campaign-inputs.sh"

pids=()
cleanup() {
  local pid tries
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  # A stopping controller still writes its state: remove the folder once it is gone.
  for pid in "${pids[@]}"; do
    for ((tries = 0; tries < 100; tries++)); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  done
  rm -rf "$scratch"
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
PartitionName=zanth Nodes=zanthnode Default=YES MaxTime=INFINITE State=UP
CONF

show_logs() { tail -n 20 "$cluster"/log/*.log >&2; }
slurmctld -f "$SLURM_CONF" || { echo "FAIL: slurmctld did not start" >&2; show_logs; exit 1; }
for _ in $(seq 50); do [ -s "$cluster/slurmctld.pid" ] && break; sleep 0.1; done
pids+=("$(cat "$cluster/slurmctld.pid")")
slurmd -f "$SLURM_CONF" -N zanthnode || { echo "FAIL: slurmd did not start" >&2; show_logs; exit 1; }
for _ in $(seq 50); do [ -s "$cluster/slurmd.pid" ] && break; sleep 0.1; done
pids+=("$(cat "$cluster/slurmd.pid")")
ready=""
for _ in $(seq 100); do
  if sinfo -h -N -o %t 2>/dev/null | grep -q idle; then ready=yes; break; fi
  sleep 0.2
done
[ -n "$ready" ] || { echo "FAIL: the Slurm node did not become idle" >&2; show_logs; exit 1; }

run_serial
status=0
out="$scratch/campaign"
bash "$tools/slurm/submit-campaign.sh" -w -n 3 -o "$out" "${inputs[@]}" >"$scratch/submit.out" 2>&1 ||
  { echo "FAIL: the campaign's merge job failed" >&2; cat "$scratch/submit.out" "$out"/slurm-*.out >&2; show_logs; exit 1; }
compare_with_serial "$out" || status=1
# One slice per array task, and the slice past the twelfth point ran nothing.
slices=$(find "$out/slices" -mindepth 1 -maxdepth 1 -type d | wc -l)
[ "$slices" -eq 5 ] || { echo "FAIL: $slices slices, not 5" >&2; status=1; }
grep -q "No trajectory" "$out/slices/0000000013/err.txt" || { echo "FAIL: slice 13 ran" >&2; status=1; }
[ $status -eq 0 ] && echo "Slurm job array: merged files equal the serial run's"
exit $status
