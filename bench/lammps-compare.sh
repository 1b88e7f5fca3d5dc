#!/usr/bin/env bash
# zanth beside LAMMPS on the same impact: copper (100) slabs of 2000 and 8000 atoms
# (tools/copper-slab.sh) struck by the bundled example's 1 keV argon at its first
# impact point, with its model and run file. LAMMPS (Debian's lammps, installed when
# missing) gets the same launched state, zanth's pair forms as tables, zanth's initial
# time step, the same number of steps and a neighbour rebuild every K+1 steps
# (bench/LammpsInputs.cpp writes its input). Rounds are interleaved, so that a busy
# spell of the machine falls on every program alike; the table shows medians.
#
#     bash bench/lammps-compare.sh [ROUNDS] [BEFORE]
#
# BEFORE, a zanth-run binary of an earlier build, adds its serial time as a column.
# zanth's time is the whole zanth-run process (reading, both analyses, the trajectory);
# LAMMPS's is its "Loop time". Peak memory is the resident maximum of one process
# (zanth-run, or lmp on one rank). The processor, nproc and uptime are printed before
# and after, the load average at each round: a busy machine slows threads and ranks most.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-5}"
before="${2:-}"
if ! command -v lmp >/dev/null || ! command -v mpirun >/dev/null; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get -o DPkg::Lock::Timeout=900 update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -qq lammps >/dev/null
fi
bash tools/setup.sh build >/dev/null
root=$PWD
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
example=examples/cu100-ar1kev
cp "$example/ar1kev.prj" "$example/cu.mdl" "$example/cu100.run" "$work/"
head -n 1 "$example/points.imp" >"$work/first.imp"
for size in "10 10" "20 20"; do
  read -r x y <<<"$size"
  bash tools/copper-slab.sh "$x" "$y" 10 >"$work/cu-$((2 * x * y * 10)).trg"
done

cd "$work"
python3 - "$root/build" "$rounds" "$before" <<'PY'
import os, re, resource, statistics, subprocess, sys, time

build, rounds, before = sys.argv[1], int(sys.argv[2]), sys.argv[3]
zanth = f"{build}/src/cli/zanth-run"
threads = [1, 2, 4, 8]
mpirun = ["mpirun", "--oversubscribe", "--bind-to", "none", "-np"]
if os.geteuid() == 0:
    mpirun.insert(1, "--allow-run-as-root")

def run(command, cwd="."):
    """Wall time (s) and stdout of one run."""
    start = time.perf_counter()
    proc = subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    out, status = proc.stdout, proc.returncode
    elapsed = time.perf_counter() - start
    if status != 0:
        sys.exit(f"lammps-compare: {' '.join(command)} failed with status {status}")
    return elapsed, out

def peak(command, cwd="."):
    """Peak resident memory (MiB) of one run."""
    pid = os.fork()
    if pid == 0:
        os.chdir(cwd)
        fd = os.open(os.devnull, os.O_WRONLY)
        os.dup2(fd, 1); os.dup2(fd, 2)
        os.execvp(command[0], command)
    _, status, usage = os.wait4(pid, 0)
    return usage.ru_maxrss / 1024

def load():
    return " ".join(f"{l:.1f}" for l in os.getloadavg())

slabs = {}
for atoms in (2000, 8000):
    files = ["ar1kev.prj", f"cu-{atoms}.trg", "cu.mdl", "cu100.run", "first.imp"]
    _, log = run([zanth, "--raw", *files, "ini.znt", "dyn.znt"])
    steps = int(re.search(r"No\. of timesteps executed = (\d+)", log).group(1))
    folder = f"lammps-{atoms}"
    subprocess.run([f"{build}/bench/lammps_inputs", *files, str(steps), folder], check=True)
    slabs[atoms] = (files, steps, folder)

def model():
    for line in open("/proc/cpuinfo"):
        if line.startswith("model name"):
            return line.split(":", 1)[1].strip()
    return "unknown processor"

def uptime():
    return subprocess.run(["uptime"], stdout=subprocess.PIPE, text=True).stdout.strip()

print(f"machine: {model()}, nproc {subprocess.run(['nproc'], stdout=subprocess.PIPE, text=True).stdout.strip()}")
print(f"before: {uptime()}")
times = {}
def note(key, value):
    times.setdefault(key, []).append(value)

for r in range(rounds):
    print(f"round {r + 1}: load average {load()}", flush=True)
    for atoms, (files, steps, folder) in slabs.items():
        for t in threads:
            elapsed, _ = run([zanth, "--terse", "--threads", str(t), *files, "ini.znt", "dyn.znt"])
            note((atoms, "zanth", t), elapsed)
            _, out = run(mpirun + [str(t), "lmp", "-in", "in.lmp", "-log", "none"] if t > 1
                         else ["lmp", "-in", "in.lmp", "-log", "none"], cwd=folder)
            note((atoms, "lammps", t), float(re.search(r"Loop time of ([0-9.eE+-]+)", out).group(1)))
        if before:
            elapsed, _ = run([before, "--terse", *files, "ini.znt", "dyn.znt"])
            note((atoms, "before", 1), elapsed)
print(f"after:  {uptime()}")

def per(atoms, seconds):
    return seconds / (slabs[atoms][1] * (atoms + 1))

print()
print("| atoms | steps | LAMMPS s/atom-step | zanth s/atom-step | zanth/LAMMPS |" + (" before s/atom-step |" if before else "")
      + " LAMMPS MiB | zanth MiB |")
print("|---:|---:|---:|---:|---:|" + ("---:|" if before else "") + "---:|---:|")
for atoms, (files, steps, folder) in slabs.items():
    lam = statistics.median(times[(atoms, "lammps", 1)])
    zan = statistics.median(times[(atoms, "zanth", 1)])
    cells = [f"{atoms + 1}", f"{steps}", f"{per(atoms, lam):.3g}", f"{per(atoms, zan):.3g}", f"{zan / lam:.2f}"]
    if before:
        cells.append(f"{per(atoms, statistics.median(times[(atoms, 'before', 1)])):.3g}")
    cells.append(f"{peak(['lmp', '-in', 'in.lmp', '-log', 'none'], folder):.1f}")
    cells.append(f"{peak([zanth, '--terse', *files, 'ini.znt', 'dyn.znt']):.1f}")
    print("| " + " | ".join(cells) + " |")
print()
print("| atoms | threads or ranks | zanth s | zanth speed-up | LAMMPS loop s | LAMMPS speed-up |" + (" zanth / serial before |" if before else ""))
print("|---:|---:|---:|---:|---:|---:|" + ("---:|" if before else ""))
for atoms in slabs:
    z1 = statistics.median(times[(atoms, "zanth", 1)])
    l1 = statistics.median(times[(atoms, "lammps", 1)])
    for t in threads:
        z = statistics.median(times[(atoms, "zanth", t)])
        l = statistics.median(times[(atoms, "lammps", t)])
        cells = [f"{atoms + 1}", f"{t}", f"{z:.3f}", f"{z1 / z:.2f}", f"{l:.3f}", f"{l1 / l:.2f}"]
        if before:
            cells.append(f"{z / statistics.median(times[(atoms, 'before', 1)]):.2f}")
        print("| " + " | ".join(cells) + " |")
PY
