#!/usr/bin/env bash
# How the energy error of a trajectory falls with the time step, and what a smaller step
# costs: the bundled example (1536 Cu atoms, 1 keV Ar) at its three impact points over
# 500 fs (termination energy 0, so that every trajectory runs the whole time), for a
# ladder of initial time steps. Per step: worst and mean |dE|/E0 over the impact points
# (E0 the initial total energy, the log's dE/(KE+PE)), the worst |dE| in eV, the steps
# and zanth's own loop time per impact (bench/TrajectoryLoopTimer.cpp; medians of
# interleaved rounds). The exact predicted pass gets rows of its own once zanth-run has
# --exact-predictor (chosen by the run file's option line `exact-predictor`).
# docs/integrator.md shows the table. --quick: one round, the first impact point over
# 50 fs at two steps, to show that the script runs; --build DIR takes the binaries of a
# build as they are (default: build/, configured and built first).
#
#     bash bench/step-error.sh [--quick] [--rounds N] [--build DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: bash bench/step-error.sh [--quick] [--rounds N] [--build DIR]"
rounds=3 build="" quick=0
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) quick=1 rounds=1 ;;
    --rounds | --build)
      [ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }
      if [ "$1" = --rounds ]; then rounds=$2; else build=$2; fi
      shift ;;
    -h | --help) echo "$usage"; exit 0 ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
  shift
done
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "step-error: --rounds needs a whole number of at least 1" >&2; exit 2; }
if [ -z "$build" ]; then
  build=build
  CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-4} bash tools/setup.sh "$build" >/dev/null
fi
build=$(cd "$build" && pwd)
example=$PWD/examples/cu100-ar1kev
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
for k in 1 2 3; do sed -n "${k}p" "$example/points.imp" >"impact-$k.imp"; done
sed '17s/^[^ ]*/0/' "$example/cu.mdl" >cu.mdl

python3 - "$build" "$rounds" "$example" "$quick" <<'PY'
import os, statistics, subprocess, sys

build, rounds, example, quick = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4] == "1"
impacts = [1] if quick else [1, 2, 3]
duration_fs = 50 if quick else 500
timer = f"{build}/bench/trajectory_loop_timer"
exact = "--exact-predictor" in subprocess.run([f"{build}/src/cli/zanth-run", "--help"],
                                              stdout=subprocess.PIPE, text=True).stdout
steps_fs = [0.2, 0.1] if quick else [0.2, 0.1, 0.05, 0.025, 0.0125]
passes = ["default"] + (["exact"] if exact else [])
run_lines = open(f"{example}/cu100.run").read().splitlines()[:10]
for p in passes:
    for fs in steps_fs:
        lines = list(run_lines)
        lines[5] = f"{fs * 1e-15:.6g} initial time step (s)"
        lines[7] = f"{duration_fs} termination time (fs)"
        with open(f"{p}-{fs}.run", "w") as f:
            f.write("\n".join(lines + (["exact-predictor"] if p == "exact" else [])) + "\n")

figures, stopped = {}, {}
print(f"load before: {' '.join(f'{l:.2f}' for l in os.getloadavg())}")
for r in range(rounds):
    for p in passes:
        for fs in steps_fs:
            for k in impacts:
                proc = subprocess.run([timer, f"{example}/ar1kev.prj", f"{example}/cu100.trg", "cu.mdl",
                                       f"{p}-{fs}.run", f"impact-{k}.imp"], stdout=subprocess.PIPE,
                                      stderr=subprocess.PIPE, text=True)
                if proc.returncode != 0:
                    stopped[(p, fs)] = proc.stderr.strip().split(": ", 2)[-1]
                    continue
                out = proc.stdout.split()
                v = dict(zip(out[0::2], out[1::2]))
                e0, e1 = float(v["initial_eV"]), float(v["final_eV"])
                figures.setdefault((p, fs, k), []).append((float(v["loop_s"]), int(v["steps"]), e1 - e0, e0))
print(f"load after: {' '.join(f'{l:.2f}' for l in os.getloadavg())}")
print()
print("| predicted pass | initial time step fs | worst abs dE/E0 % | mean abs dE/E0 % | worst abs dE eV "
      "| steps per impact | loop s per impact |")
print("|---|---:|---:|---:|---:|---:|---:|")
for p in passes:
    for fs in steps_fs:
        if (p, fs) in stopped:
            print(f"| {p} | {fs:g} | stopped early: {stopped[(p, fs)]} | - | - | - | - |")
            continue
        runs = [figures[(p, fs, k)] for k in impacts]
        errors = [abs(rs[0][2] / rs[0][3]) * 100 for rs in runs]
        worst_eV = max(abs(rs[0][2]) for rs in runs)
        steps = statistics.mean(rs[0][1] for rs in runs)
        loop = statistics.mean(statistics.median(x[0] for x in rs) for rs in runs)
        print(f"| {p} | {fs:g} | {max(errors):.4f} | {statistics.mean(errors):.4f} | {worst_eV:.3f} "
              f"| {steps:.0f} | {loop:.3f} |")
PY
