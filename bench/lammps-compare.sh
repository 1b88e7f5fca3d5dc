#!/usr/bin/env bash
# zanth beside LAMMPS on the same launched states: copper (100) slabs of 2000 and 8000
# atoms (tools/copper-slab.sh) struck by the bundled example's 1 keV argon, with its model
# and run file. bench/LammpsInputs.cpp gives LAMMPS the state zanth launches (positions,
# velocities, masses), zanth's pair forms as tables and zanth's first search radius as
# cut-off plus skin.
#
#     bash bench/lammps-compare.sh [--quick] [--rounds N] [--build DIR] [--before DIR]
#
# Loop with loop: zanth's time is its trajectory loop as bench/TrajectoryLoopTimer.cpp
# takes it (first partner rebuild to last step, inside the real driver), LAMMPS's its
# "Loop time" (its first neighbour build is in its set-up, outside). Peak memory is
# process with process: the maximum resident size of zanth-run and of lmp on one rank,
# each read by /usr/bin/time from the process itself.
#
# Tables: per atom-step and per force evaluation at zanth's step count, LAMMPS at
# zanth's initial time step for as many steps (the simulated times differ, as zanth's
# step adapts; both are shown); zanth threads beside LAMMPS MPI ranks at 1, 2, 4, 8; an
# embedded-atom row (model line 19 `eam/alloy FILE` beside pair_style eam/alloy on the
# same file), not available until zanth-run takes line 19; time to equal accuracy:
# |dE|/E0 <= 0.1 % over 500 fs, worst of three impact points, for zanth's default pass,
# zanth's exact predicted pass (not available until zanth-run has --exact-predictor; then
# chosen by the run file's option line `exact-predictor`), LAMMPS at a fixed step and
# LAMMPS with fix dt/reset (with and without a cap on the step).
#
# Rounds are interleaved so that a busy spell of the shared machine falls on every
# program alike; every time is the median of the rounds. --quick: one round of a short
# form of every table (2000 atoms, 1 and 2 threads, one impact point over 50 fs, up to
# four settings per method from 0.2 fs down), to show that the script runs. --build DIR
# takes the binaries of a build as they are (default: build/, configured and built
# first). --before DIR, the build folder of an earlier revision (with its
# bench/trajectory_loop_timer), adds its serial loop time as a column.
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: bash bench/lammps-compare.sh [--quick] [--rounds N] [--build DIR] [--before DIR]"
quick=0 rounds="" build="" before=""
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) quick=1 ;;
    --rounds | --build | --before)
      [ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }
      case "$1" in --rounds) rounds=$2 ;; --build) build=$2 ;; --before) before=$2 ;; esac
      shift ;;
    -h | --help) echo "$usage"; exit 0 ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
  shift
done
if [ -n "$rounds" ] && ! [[ $rounds =~ ^[1-9][0-9]*$ ]]; then
  echo "lammps-compare: --rounds needs a whole number of at least 1, not \"$rounds\"" >&2
  exit 2
fi
[ -n "$rounds" ] || rounds=$([ "$quick" = 1 ] && echo 1 || echo 5)

# What the comparison runs on, installed when missing (mpirun comes with openmpi-bin).
missing=()
command -v lmp >/dev/null || missing+=(lammps)
[ -d /usr/share/lammps/potentials ] || missing+=(lammps-data)
command -v mpirun >/dev/null || missing+=(openmpi-bin)
[ -x /usr/bin/time ] || missing+=(time)
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get -o DPkg::Lock::Timeout=900 update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
    "${missing[@]}" >/dev/null
fi
if [ -z "$build" ]; then
  build=build
  CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-4} bash tools/setup.sh "$build" >/dev/null
fi
build=$(cd "$build" && pwd)
[ -z "$before" ] || before=$(cd "$before" && pwd)
for program in src/cli/zanth-run bench/trajectory_loop_timer bench/lammps_inputs; do
  [ -x "$build/$program" ] || { echo "lammps-compare: $build/$program is missing" >&2; exit 2; }
done

root=$PWD
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
example=examples/cu100-ar1kev
cp "$example/ar1kev.prj" "$example/cu.mdl" "$example/cu100.run" "$work/"
sizes=("10 10" "20 20")
[ "$quick" = 1 ] && sizes=("10 10")
for size in "${sizes[@]}"; do
  read -r x y <<<"$size"
  bash tools/copper-slab.sh "$x" "$y" 10 >"$work/cu-$((2 * x * y * 10)).trg"
done
# The embedded-atom copper on its own lattice constant (Mishin et al. 2001: 3.615 Å).
bash tools/copper-slab.sh 10 10 10 3.615 >"$work/cu-eam-2000.trg"
for k in 1 2 3; do sed -n "${k}p" "$example/points.imp" >"$work/impact-$k.imp"; done

cd "$work"
python3 - "$build" "$rounds" "$quick" "$before" <<'PY'
import collections, math, os, re, statistics, subprocess, sys

build, rounds, quick, before = sys.argv[1], int(sys.argv[2]), sys.argv[3] == "1", sys.argv[4]
zanth_run = f"{build}/src/cli/zanth-run"
timer = f"{build}/bench/trajectory_loop_timer"
inputs = f"{build}/bench/lammps_inputs"
eam_file = "/usr/share/lammps/potentials/Cu_mishin1.eam.alloy"
threads = [1, 2] if quick else [1, 2, 4, 8]
slabs = [2000] if quick else [2000, 8000]
impacts = [1] if quick else [1, 2, 3]
accuracy_fs = 50 if quick else 500
tolerance = 0.1  # % of the initial total energy
mpirun = ["mpirun", "--oversubscribe", "--bind-to", "none", "-np"]
if os.geteuid() == 0:
    mpirun.insert(1, "--allow-run-as-root")

class Failed(Exception):
    pass

def run(command, cwd=".", fatal=True):
    proc = subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if proc.returncode != 0:
        if not fatal:
            # zanth's timer says why on stderr, LAMMPS in an ERROR line on stdout.
            said = proc.stderr.strip().splitlines() or [l for l in proc.stdout.splitlines() if "ERROR" in l]
            raise Failed(said[-1] if said else f"status {proc.returncode}")
        sys.exit(f"lammps-compare: {' '.join(command)} failed with status {proc.returncode}:\n"
                 + proc.stderr[-2000:])
    return proc.stdout

def lines_of(path):
    return open(path).read().splitlines()

def write(path, lines):
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")

def load():
    return " ".join(f"{l:.2f}" for l in os.getloadavg())

# --- zanth: the loop timer's trajectories --------------------------------------------

Trajectory = collections.namedtuple("Trajectory", "steps loop fs e0 e1 launch")

def zanth(files, t=1, binary=timer, fatal=True):
    """Per trajectory: steps, loop s, simulated fs, initial and final total energy (eV), the
    projectile's launch energy (eV)."""
    out = run([binary, "--threads", str(t), *files], fatal=fatal)
    rows = []
    for line in out.splitlines():
        w = line.split()
        v = dict(zip(w[0::2], w[1::2]))
        rows.append(Trajectory(int(v["steps"]), float(v["loop_s"]), float(v["simulated_fs"]),
                               float(v["initial_eV"]), float(v["final_eV"]), float(v["projectile_eV"])))
    return rows

def run_file(name, termination_fs=None, step_s=None, options=(), cutoff_A=None, partners=None):
    """The example's run file with its termination time, initial time step, cut-off or
    partner limit replaced and option lines after its ten lines."""
    lines = lines_of("cu100.run")[:10]
    if cutoff_A is not None:
        lines[8] = f"{cutoff_A:g} potential cut-off (A)"
    if partners is not None:
        lines[9] = f"{partners} maximum number of collision partners"
    if step_s is not None:
        lines[5] = f"{step_s:.6g} initial time step (s)"
    if termination_fs is not None:
        lines[7] = f"{termination_fs:g} termination time (fs)"
    write(name, lines + list(options))
    return name

def model_file(name, termination_eV=None, line19=None):
    lines = lines_of("cu.mdl")[:18]
    if termination_eV is not None:
        lines[16] = f"{termination_eV:g} termination energy (eV)"
    write(name, lines + ([line19] if line19 else []))
    return name

# --- LAMMPS: inputs from zanth's launched state -------------------------------------------

def lammps_folder(files, steps, folder):
    """LAMMPS's input of the state zanth launches from these files; returns the script's
    lines without its run settings, the skin, the time step (ps) and the projectile's
    speed (Å/ps)."""
    run([inputs, *files, str(steps), folder])
    script = lines_of(f"{folder}/in.lmp")
    settings = ("neighbor", "neigh_modify", "timestep", "fix", "thermo", "run")
    base = [l for l in script if not l.startswith(settings)]
    skin = float(next(l for l in script if l.startswith("neighbor")).split()[1])
    every = int(next(l for l in script if l.startswith("neigh_modify")).split()[2])
    dt = float(next(l for l in script if l.startswith("timestep")).split()[1])
    data = lines_of(f"{folder}/data.lmp")
    v = data[data.index("Velocities") + 2].split()
    speed = math.sqrt(sum(float(c) ** 2 for c in v[1:4]))
    return base, skin, every, dt, speed

THERMO = ["thermo_style custom step time dt etotal", "thermo_modify format float %.12g norm no"]

def lammps(folder, script, ranks=1, fatal=True):
    """Loop time (s), steps and the total energy at the first and last thermo line."""
    write(f"{folder}/run.lmp", script)
    command = ["lmp", "-in", "run.lmp", "-log", "none", "-nocite"]
    out = run(command if ranks == 1 else mpirun + [str(ranks)] + command, cwd=folder, fatal=fatal)
    loops = re.findall(r"Loop time of ([0-9.eE+-]+) on \d+ procs for (\d+) steps", out)
    energies = [float(m) for m in re.findall(r"^\s*\d+\s+\S+\s+\S+\s+(\S+)\s*$", out, re.M)]
    return float(loops[0][0]), int(loops[0][1]), energies[0], energies[-1]

def lammps_steps(base, skin, every, dt, steps):
    """zanth's schedule: its initial time step and step count, its first search radius."""
    return base + [f"neighbor {skin:.6f} bin", f"neigh_modify every {every} delay 0 check no",
                   f"timestep {dt:.10g}", "fix 1 all nve"] + THERMO + [f"thermo {steps}", f"run {steps}"]

def lammps_for_time(base, dt, fs, reset=None, cap=None):
    """fs femtoseconds at a fixed step dt (ps), or with fix dt/reset keeping every atom's
    move per step below reset Å and the step below cap ps; LAMMPS's own neighbour rule
    (1 Å skin, checked every step)."""
    head = base + ["neighbor 1.0 bin", "neigh_modify every 1 delay 0 check yes",
                   f"timestep {dt:.10g}", "fix 1 all nve"]
    if reset is None:
        n = math.ceil(fs / (dt * 1000) - 1e-9)
        return head + THERMO + [f"thermo {n}", f"run {n}"]
    most = f"{cap:.6g}" if cap else "NULL"
    return head + [f"fix 2 all dt/reset 1 NULL {most} {reset:.6g} units box",
                   "variable t equal time", f"fix 3 all halt 1 v_t >= {fs / 1000:g} error continue"
                   ] + THERMO + ["thermo 100000000", "run 100000000", "run 0"]

def peak_mib(command, cwd="."):
    """Maximum resident size (MiB) of the process itself, as /usr/bin/time reads it."""
    proc = subprocess.run(["/usr/bin/time", "-f", "%M", *command], cwd=cwd, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, text=True)
    return int(proc.stderr.strip().splitlines()[-1]) / 1024

# --- what the machine and the programs are ------------------------------------------------

def lscpu(field):
    for line in run(["lscpu"]).splitlines():
        if line.startswith(field + ":"):
            return line.split(":", 1)[1].strip()
    return "?"

help_text = run([zanth_run, "--help"])
exact_available = "--exact-predictor" in help_text
lmp_help = run(["lmp", "-h"])
lmp_version = lmp_help.strip().splitlines()[0].split(" - ", 1)[-1]
packages = " ".join(lmp_help.split("Installed packages:", 1)[1].strip().split("\n\n")[0].split())
compiler = re.search(r"^Compiler: (.*)$", lmp_help, re.M)
mpi = re.search(r"^MPI v[^:]*: (.*)$", lmp_help, re.M)

cores = int(lscpu("Core(s) per socket")) * int(lscpu("Socket(s)")) if lscpu("Socket(s)") != "?" else "?"
print(f"machine: {lscpu('Model name')}, {lscpu('CPU(s)')} CPUs, {cores} cores")
print(f"LAMMPS: {lmp_version}; {compiler.group(1) if compiler else '?'}; {mpi.group(1) if mpi else 'no MPI'}")
print(f"LAMMPS packages: {packages}")
print(f"load before: {run(['uptime']).strip()}")
print(f"zanth: exact predicted pass {'available' if exact_available else 'not available (zanth-run has no --exact-predictor)'}")

# --- the per-step states: the example's run to its end --------------------------------

model = model_file("cu.mdl")
per_step = {}
for atoms in slabs:
    files = ["ar1kev.prj", f"cu-{atoms}.trg", model, "cu100.run", "impact-1.imp"]
    z = zanth(files)[0]
    steps, fs = z.steps, z.fs
    base, skin, every, dt, _ = lammps_folder(files, steps, f"lammps-{atoms}")
    per_step[atoms] = dict(files=files, steps=steps, fs=fs,
                           script=lammps_steps(base, skin, every, dt, steps), lammps_fs=steps * dt * 1000)

# The embedded-atom row: zanth takes line 19 when a one-trajectory trial names the file.
eam = None
eam_model = model_file("cu-eam.mdl", line19=f"eam/alloy {eam_file}")
# The partner search starts from the run file's cut-off, which must reach the potential
# file's (5.507 A): the embedded-atom example's 5.6 A.
eam_run = run_file("cu-eam.run", cutoff_A=5.6, partners=400)
trial_run = run_file("trial.run", termination_fs=2, cutoff_A=5.6, partners=400)
trial = subprocess.run([zanth_run, "ar1kev.prj", "cu-eam-2000.trg", eam_model, trial_run, "impact-1.imp",
                        "trial-ini.znt", "trial-dyn.znt"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
if trial.returncode == 0 and os.path.basename(eam_file) in trial.stdout:
    files = ["ar1kev.prj", "cu-eam-2000.trg", eam_model, eam_run, "impact-1.imp"]
    z = zanth(files)[0]
    steps, fs = z.steps, z.fs
    base, skin, every, dt, _ = lammps_folder(files, steps, "lammps-eam")
    lines = [l for l in base if not l.startswith(("pair_style", "pair_coeff"))]
    lines += ["pair_style hybrid eam/alloy table linear 20000",
              f"pair_coeff * * eam/alloy {eam_file} NULL Cu"]
    lines += [l.replace(" pair.table", " table pair.table")
              for l in base if l.startswith("pair_coeff 1 ")]
    eam = dict(files=files, steps=steps, fs=fs, script=lammps_steps(lines, skin, every, dt, steps),
               lammps_fs=steps * dt * 1000)
print(f"zanth: embedded-atom model line 19 {'taken' if eam else 'not available (a trial run does not name the potential file)'}")

# --- time to equal accuracy: the ladder of settings, coarse to fine ------------------------

accuracy_model = model_file("cu-500fs.mdl", termination_eV=0)
states, zanth_e0 = {}, {}
for k in impacts:
    files = ["ar1kev.prj", f"cu-{slabs[0]}.trg", accuracy_model, run_file(f"probe-{k}.run", accuracy_fs), f"impact-{k}.imp"]
    base, _, _, dt, speed = lammps_folder(files, 1, f"lammps-accuracy-{k}")
    # E0 before the first step: the same at every time step.
    files[3] = run_file(f"probe-{k}.run", 1)
    z = zanth(files)[0]
    e0, launch = z.e0, z.launch
    zanth_e0[k] = abs(e0)
    folder = f"lammps-accuracy-{k}"
    states[k] = dict(base=base, dt=dt, speed=speed, folder=folder)
    # The target starts at rest: the potential energy is the total less the launch energy.
    # (The kinetic energies differ in the sixth digit: the programs' eV and amu do.)
    pe = lammps(folder, base + ["thermo_style custom step time dt pe"] + THERMO[1:] + ["run 0"])[2]
    pe += float(open(f"{folder}/energy-offset.txt").read())
    print(f"same launched state, impact point {k}: initial potential energy zanth {e0 - launch:.4f} eV, "
          f"LAMMPS {pe:.4f} eV with zanth's cut-off energy of the projectile pairs, {abs(pe - e0 + launch):.4f} eV apart")

ladder = [0.2 / math.sqrt(2) ** i for i in range(2)] if quick else [0.8 / math.sqrt(2) ** i for i in range(11)]  # fs

def zanth_accuracy(exact):
    options = ["exact-predictor"] if exact else []
    def measure(step_fs):
        out = []
        for k in impacts:
            name = run_file(f"acc-{k}.run", accuracy_fs, step_fs * 1e-15, options)
            z = zanth(["ar1kev.prj", f"cu-{slabs[0]}.trg", accuracy_model, name, f"impact-{k}.imp"],
                      fatal=False)[0]
            out.append((z.loop, abs(z.e1 - z.e0), z.steps))
        return out
    return measure

def lammps_accuracy(reset, cap_fs=None):
    """A fixed step, or fix dt/reset with the move per step of the projectile at that
    step and the step at most cap_fs."""
    def measure(step_fs):
        out = []
        for k in impacts:
            s = states[k]
            script = lammps_for_time(s["base"], min(step_fs, cap_fs or step_fs) / 1000, accuracy_fs,
                                     s["speed"] * step_fs / 1000 if reset else None,
                                     cap_fs / 1000 if cap_fs else None)
            loop, steps, e0, e1 = lammps(s["folder"], script, fatal=False)
            out.append((loop, abs(e1 - e0), steps))
        return out
    return measure

ladder_rows = []

def trial(name, setting, measure, step_fs):
    """One setting at every impact point: whether it holds the tolerance, its worst error
    and its loop time per impact."""
    try:
        result = measure(step_fs)
    except Failed as failure:
        ladder_rows.append((name, setting(step_fs), None, str(failure), None, None))
        return False, None, None
    worst = max(r[1] / zanth_e0[k] * 100 for k, r in zip(impacts, result))
    per_impact = statistics.mean(r[0] for r in result)
    ladder_rows.append((name, setting(step_fs), worst, max(r[1] for r in result),
                        statistics.mean(r[2] for r in result), per_impact))
    return worst <= tolerance, worst, per_impact

def search(name, setting, measure):
    """The coarsest setting that holds the tolerance: down the ladder, then twice halfway
    (geometrically) between the last that failed and the first that held."""
    failed = None
    for step_fs in ladder:
        held, worst, seconds = trial(name, setting, measure, step_fs)
        if held:
            break
        failed = step_fs
    else:
        return None
    best = (step_fs, worst, seconds)
    if failed is not None:
        low, high = step_fs, failed
        for _ in range(2):
            middle = math.sqrt(low * high)
            held, worst, seconds = trial(name, setting, measure, middle)
            if held:
                low, best = middle, (middle, worst, seconds)
            else:
                high = middle
    return best

def capped(cap):
    return f", step at most {cap:.3g} fs" if cap else ""

chosen = {}  # method: (setting text, worst error, the measure that times it again)
def choose(name, setting, measure):
    found = search(name, setting, measure)
    if found and (name not in chosen or found[2] < chosen[name][3]):
        chosen[name] = (setting(found[0]), found[1], lambda: measure(found[0]), found[2])

choose("zanth default pass", lambda f: f"initial time step {f:.3g} fs", zanth_accuracy(False))
if exact_available:
    choose("zanth exact predicted pass", lambda f: f"initial time step {f:.3g} fs", zanth_accuracy(True))
choose("LAMMPS fixed step", lambda f: f"time step {f:.3g} fs", lammps_accuracy(False))
# fix dt/reset limits the move per step of every atom; a cap on the step keeps the cooled
# cascade's vibrations resolved. Tried without a cap and with caps at and above the
# coarsest fixed step that held.
caps = [None]
if "LAMMPS fixed step" in chosen and not quick:
    fixed = float(chosen["LAMMPS fixed step"][0].split()[2])
    caps += [2 * fixed, math.sqrt(2) * fixed, fixed]
for cap in caps:
    choose("LAMMPS fix dt/reset",
           lambda f, cap=cap: f"move per step = projectile speed x {f:.3g} fs{capped(cap)}",
           lammps_accuracy(True, cap))
methods = ["zanth default pass", "zanth exact predicted pass", "LAMMPS fixed step", "LAMMPS fix dt/reset"]

# --- the interleaved rounds -------------------------------------------------------------

times = {}
def note(key, value):
    times.setdefault(key, []).append(value)

for r in range(rounds):
    print(f"round {r + 1}: load average {load()}", flush=True)
    for atoms in slabs:
        p = per_step[atoms]
        for t in threads:
            note((atoms, "zanth", t), zanth(p["files"], t)[0].loop)
            note((atoms, "lammps", t), lammps(f"lammps-{atoms}", p["script"], t)[0])
        if before:
            note((atoms, "before", 1), zanth(p["files"], 1, f"{before}/bench/trajectory_loop_timer")[0].loop)
    if eam:
        note(("eam", "zanth"), zanth(eam["files"])[0].loop)
        note(("eam", "lammps"), lammps("lammps-eam", eam["script"])[0])
    for name, (_, _, measure, _) in chosen.items():
        note(("accuracy", name), statistics.mean(x[0] for x in measure()))
print(f"load after: {run(['uptime']).strip()}")

def median(key):
    return statistics.median(times[key])

def ns(seconds, steps, atoms, passes=1):
    return f"{seconds / (steps * (atoms + 1) * passes) * 1e9:.1f}"

# --- the tables ---------------------------------------------------------------------------

print()
print(f"Per atom-step, serial, medians of {rounds} round(s). zanth evaluates forces twice per step "
      "(start-of-step and predicted positions; the predicted pass re-uses pair forces below "
      "MinimumForce), LAMMPS's velocity Verlet once: per force evaluation divides by 2 and 1. "
      "LAMMPS runs zanth's step count at zanth's initial time step.")
print()
head = ["potential", "atoms", "steps", "zanth fs", "LAMMPS fs", "zanth loop s", "LAMMPS loop s",
        "zanth ns/atom-step", "LAMMPS ns/atom-step", "zanth/LAMMPS", "zanth ns/atom-force evaluation",
        "LAMMPS ns/atom-force evaluation"] + (["before ns/atom-step"] if before else []) + ["zanth-run MiB", "lmp MiB"]
print("| " + " | ".join(head) + " |")
print("|" + "---|" * len(head))
for atoms in slabs:
    p = per_step[atoms]
    z, l = median((atoms, "zanth", 1)), median((atoms, "lammps", 1))
    cells = ["Morse (tables)", f"{atoms + 1}", f"{p['steps']}", f"{p['fs']:.1f}", f"{p['lammps_fs']:.1f}",
             f"{z:.3f}", f"{l:.3f}", ns(z, p["steps"], atoms), ns(l, p["steps"], atoms), f"{z / l:.2f}",
             ns(z, p["steps"], atoms, 2), ns(l, p["steps"], atoms)]
    if before:
        cells.append(ns(median((atoms, "before", 1)), p["steps"], atoms))
    cells.append(f"{peak_mib([zanth_run, '--terse', *p['files'], 'ini.znt', 'dyn.znt']):.1f}")
    cells.append(f"{peak_mib(['lmp', '-in', 'run.lmp', '-log', 'none', '-nocite'], f'lammps-{atoms}'):.1f}")
    print("| " + " | ".join(cells) + " |")
if eam:
    z, l = median(("eam", "zanth")), median(("eam", "lammps"))
    cells = ["EAM Cu_mishin1.eam.alloy", "2001", f"{eam['steps']}", f"{eam['fs']:.1f}", f"{eam['lammps_fs']:.1f}",
             f"{z:.3f}", f"{l:.3f}", ns(z, eam["steps"], 2000), ns(l, eam["steps"], 2000), f"{z / l:.2f}",
             ns(z, eam["steps"], 2000, 2), ns(l, eam["steps"], 2000)] + (["-"] if before else [])
    cells.append(f"{peak_mib([zanth_run, '--terse', *eam['files'], 'ini.znt', 'dyn.znt']):.1f}")
    cells.append(f"{peak_mib(['lmp', '-in', 'run.lmp', '-log', 'none', '-nocite'], 'lammps-eam'):.1f}")
else:
    cells = ["EAM Cu_mishin1.eam.alloy", "2001"] + ["not available"] * (len(head) - 2)
print("| " + " | ".join(cells) + " |")
floor = peak_mib(["/bin/true"])
print(f"\nPeak memory read the same way from /bin/true: {floor:.1f} MiB.")

print()
print("zanth threads beside LAMMPS MPI ranks (loop times, medians); speed-up against one.")
print()
head = ["atoms", "threads or ranks", "zanth loop s", "zanth speed-up", "LAMMPS loop s", "LAMMPS speed-up", "zanth/LAMMPS"]
print("| " + " | ".join(head) + " |")
print("|" + "---|" * len(head))
for atoms in slabs:
    z1, l1 = median((atoms, "zanth", 1)), median((atoms, "lammps", 1))
    for t in threads:
        z, l = median((atoms, "zanth", t)), median((atoms, "lammps", t))
        print(f"| {atoms + 1} | {t} | {z:.3f} | {z1 / z:.2f} | {l:.3f} | {l1 / l:.2f} | {z / l:.2f} |")

print()
print(f"Time to equal accuracy: |dE|/E0 <= {tolerance:g} % over {accuracy_fs} fs, worst of impact point(s) "
      f"{', '.join(map(str, impacts))} of the example on {slabs[0] + 1} atoms, termination energy 0. "
      "E0 is zanth's initial total energy of the same state (the log's dE/(KE+PE)); LAMMPS's tables "
      "count pair energies from the cut-off as zanth's analysis does, so its total energy differs "
      "from zanth's by a constant only. Settings tried from coarse to fine until the tolerance holds; "
      "LAMMPS with a 1 A skin checked every step.")
print()
head = ["method", "setting", "worst abs dE/E0 %", "worst abs dE eV", "steps per impact", "loop s per impact"]
print("| " + " | ".join(head) + " |")
print("|" + "---|" * len(head))
for row in ladder_rows:
    if row[2] is None:
        print(f"| {row[0]} | {row[1]} | failed: {row[3]} | - | - | - |")
        continue
    print(f"| {row[0]} | {row[1]} | {row[2]:.4f} | {row[3]:.3f} | {row[4]:.0f} | {row[5]:.3f} |")
print()
head = ["method", "setting", "worst abs dE/E0 %", "s per impact (median)", "/ best LAMMPS"]
print("| " + " | ".join(head) + " |")
print("|" + "---|" * len(head))
best_lammps = min([median(("accuracy", n)) for n in chosen if n.startswith("LAMMPS")], default=None)
for name in methods:
    if name == "zanth exact predicted pass" and not exact_available:
        print(f"| {name} | not available | not available | not available | not available |")
    elif name not in chosen:
        print(f"| {name} | not reached down to {ladder[-1]:.3g} fs | - | - | - |")
    else:
        setting, worst, _, _ = chosen[name]
        s = median(("accuracy", name))
        ratio = f"{s / best_lammps:.2f}" if best_lammps else "-"
        print(f"| {name} | {setting} | {worst:.4f} | {s:.3f} | {ratio} |")
