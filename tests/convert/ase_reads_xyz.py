"""ASE reads zanth-convert's extended XYZ with the positions, species, masses,
momenta, run numbers and frames of the record file it came from, and with or without
--velocities its get_kinetic_energy() is the records' kinetic energy; values that are
not finite read back as they were; the numpy reading of docs/records.md finds the same
frames. First on record files made here, then on the files of a real simulation
(zanth-run on the input set in INPUTS).

usage: ase_reads_xyz.py ZANTH_CONVERT ZANTH_RUN INPUTS
"""
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile

import ase.io
import numpy as np

KG_PER_AMU = 1.66053e-27
J_PER_EV = 1.602192e-19
RECORD = struct.Struct("<8f2H")  # x y z px py pz time mass (SI), index, run


def single(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def make_frames():
    """A projectile and four copper atoms: a full frame, a frame of the moving atoms
    only, a frame of run 2, and that frame again at the same time (the final sample)."""
    ar, cu = 39.948 * KG_PER_AMU, 63.546 * KG_PER_AMU
    lattice = [(0.0, 0.0, 0.0), (1.805, 1.805, 0.0), (0.0, 1.805, -1.805), (1.805, 0.0, -1.805)]
    full = [(0, 1, 0.0, (0.3, -0.2, 3.0), (0.0, 0.0, -1.2e-21), ar)]
    full += [(i + 1, 1, 0.0, p, (1e-24 * i, -2e-24, 3e-25), cu) for i, p in enumerate(lattice)]
    moving = [(0, 1, 12.5e-15, (0.31, -0.21, 1.2345678), (1e-23, 0.0, -9e-22), ar),
              (3, 1, 12.5e-15, (0.01, 1.79, -1.9), (-3e-23, 2e-23, -4e-22), cu)]
    run2 = [(0, 2, 30e-15, (-0.5, 0.5, 7.5), (0.0, 0.0, 2e-22), ar),
            (2, 2, 30e-15, (0.0, 1.805, 4.25), (0.0, 0.0, 5e-23), cu)]
    frames = [full, moving, run2, run2]
    return [[(index, run, time, tuple(c * 1e-10 for c in pos), mom, mass)
             for index, run, time, pos, mom, mass in frame] for frame in frames]


def write_records(path, frames):
    with open(path, "wb") as f:
        for frame in frames:
            for index, run, time, pos, mom, mass in frame:
                f.write(RECORD.pack(*pos, *mom, time, mass, index, run))


def read_with_numpy(path):
    record = np.dtype([("pos", "<f4", 3), ("mom", "<f4", 3), ("time", "<f4"),
                       ("mass", "<f4"), ("index", "<u2"), ("run", "<u2")])
    data = np.fromfile(path, dtype=record)
    new = np.ones(len(data), bool)
    new[1:] = ((data["time"][1:] != data["time"][:-1]) |
               (data["run"][1:] != data["run"][:-1]) |
               (data["index"][1:] <= data["index"][:-1]))
    return np.split(data, np.flatnonzero(new)[1:])


def convert(binary, arguments):
    result = subprocess.run([binary] + arguments, capture_output=True, text=True)
    if result.returncode != 0 or result.stderr:
        sys.exit(f"zanth-convert {arguments} failed ({result.returncode}): {result.stderr}")


def check(condition, message):
    if not condition:
        sys.exit("FAILED: " + message)


def kinetic_energy_ev(data):
    """The records' kinetic energy, sum of p^2 / 2m, in eV."""
    momenta = data["mom"].astype(float)
    return ((momenta ** 2).sum(axis=1) / (2 * data["mass"].astype(float))).sum() / J_PER_EV


def check_non_finite(binary):
    """A trajectory that blew up writes infinities and NaN; ASE reads them back."""
    inf, nan = float("inf"), float("nan")
    with tempfile.TemporaryDirectory() as tmp:
        znt = os.path.join(tmp, "blown.znt")
        write_records(znt, [[(0, 4, 1e-15, (inf, -inf, nan), (nan, -inf, inf), 1e-25)]])
        for options in ([], ["--velocities"]):
            xyz = os.path.join(tmp, "blown.xyz")
            convert(binary, options + ["--output", xyz, znt])
            atoms = ase.io.read(xyz)
            where = f"non-finite values {options}"
            check(atoms.positions[0, 0] == inf and atoms.positions[0, 1] == -inf and
                  math.isnan(atoms.positions[0, 2]), f"{where}: positions {atoms.positions}")
            momenta = atoms.get_momenta()[0]
            check(math.isnan(momenta[0]) and momenta[1] == -inf and momenta[2] == inf,
                  f"{where}: momenta {momenta}")
            check(atoms.info["Run"] == 4, f"{where}: Run={atoms.info.get('Run')}")


def check_simulation(convert_binary, run_binary, inputs):
    """The initial-conditions and dynamical-variables files of a real run, every frame."""
    with tempfile.TemporaryDirectory() as tmp:
        for name in os.listdir(inputs):
            shutil.copy(os.path.join(inputs, name), tmp)
        result = subprocess.run([run_binary, "--terse", "ar1kev.prj", "cu.trg", "cu.mdl",
                                 "normal.run", "points.imp"], cwd=tmp, capture_output=True)
        check(result.returncode == 0, f"zanth-run failed: {result.stderr}")
        for znt in ("inivars.znt", "dynvars.znt"):
            path = os.path.join(tmp, znt)
            xyz = path + ".xyz"
            convert(convert_binary, ["--target", os.path.join(tmp, "cu.trg"), "--projectile",
                                     os.path.join(tmp, "ar1kev.prj"), "--output", xyz, path])
            frames = ase.io.read(xyz, index=":")
            with_velocities = path + ".velocities.xyz"
            convert(convert_binary, ["--velocities", "--output", with_velocities, path])
            frames_v = ase.io.read(with_velocities, index=":")
            records = read_with_numpy(path)
            check(len(frames) == len(records) and len(frames) > (znt == "dynvars.znt"),
                  f"{znt}: ASE reads {len(frames)} frames, the records hold {len(records)}")
            for n, (atoms, data) in enumerate(zip(frames, records)):
                check(np.allclose(atoms.positions, data["pos"].astype(float) * 1e10,
                                  rtol=2e-7, atol=1e-12), f"{znt} frame {n}: positions")
                check(list(atoms.arrays["index"]) == list(data["index"]), f"{znt} frame {n}: index")
                symbols = ["Ar" if i == 0 else "Cu" for i in data["index"]]
                check(atoms.get_chemical_symbols() == symbols, f"{znt} frame {n}: species")
                kinetic = kinetic_energy_ev(data)
                for name, read in (("momenta", atoms), ("velocities", frames_v[n])):
                    check(math.isclose(read.get_kinetic_energy(), kinetic, rel_tol=1e-6,
                                       abs_tol=1e-12),
                          f"{znt} frame {n} with {name}: kinetic energy "
                          f"{read.get_kinetic_energy()} != {kinetic}")
                check(atoms.info["Run"] == data["run"][0], f"{znt} frame {n}: Run")


def main():
    binary = sys.argv[1]
    frames = make_frames()
    with tempfile.TemporaryDirectory() as tmp:
        znt = os.path.join(tmp, "dynvars.znt")
        trg = os.path.join(tmp, "cu.trg")
        prj = os.path.join(tmp, "ar.prj")
        write_records(znt, frames)
        with open(trg, "w", newline="") as f:
            f.write("0.0 0.0 0.0 29 63.546 Cu(100)\r\n1.805 1.805 0.0 29 63.546\r\n"
                    "0.0 1.805 -1.805 29 63.546\r\n1.805 0.0 -1.805 29 63.546\r\n")
        with open(prj, "w", newline="") as f:
            f.write("1.0 18 39.948 Ar\r\n")

        momenta_xyz = os.path.join(tmp, "momenta.xyz")
        velocities_xyz = os.path.join(tmp, "velocities.xyz")
        convert(binary, ["--target", trg, "--projectile", prj, "--output", momenta_xyz, znt])
        convert(binary, ["--velocities", "--output", velocities_xyz, znt])
        numpy_frames = read_with_numpy(znt)
        with_momenta = ase.io.read(momenta_xyz, index=":")
        with_velocities = ase.io.read(velocities_xyz, index=":")

    check(len(with_momenta) == len(frames), f"{len(with_momenta)} frames, expected {len(frames)}")
    check(len(with_velocities) == len(frames), "frame count with velocities")
    check(len(numpy_frames) == len(frames), f"numpy finds {len(numpy_frames)} frames")
    for atoms, data in zip(with_momenta, numpy_frames):
        check(np.allclose(atoms.positions, data["pos"] * 1e10, rtol=2e-7, atol=1e-12),
              "numpy positions")
    for n, (frame, atoms, atoms_v) in enumerate(zip(frames, with_momenta, with_velocities)):
        where = f"frame {n}"
        check(len(atoms) == len(frame), f"{where}: {len(atoms)} atoms, expected {len(frame)}")
        positions = np.array([[single(c) * 1e10 for c in r[3]] for r in frame])
        masses = np.array([single(r[5]) / KG_PER_AMU for r in frame])
        momenta = np.array([[single(p) for p in r[4]] for r in frame])
        # Float precision: the record holds single precision, the text shows it whole.
        check(np.allclose(atoms.positions, positions, rtol=2e-7, atol=1e-12),
              f"{where}: positions {atoms.positions} != {positions}")
        check(np.allclose(atoms_v.positions, positions, rtol=2e-7, atol=1e-12),
              f"{where}: positions with velocities")
        check(np.allclose(atoms.get_masses(), masses, rtol=2e-7), f"{where}: masses")
        symbols = ["Ar" if r[0] == 0 else "Cu" for r in frame]
        check(atoms.get_chemical_symbols() == symbols, f"{where}: {atoms.get_chemical_symbols()}")
        check(atoms_v.get_chemical_symbols() == symbols, f"{where}: species by mass")
        check(list(atoms.arrays["index"]) == [r[0] for r in frame], f"{where}: index")
        check(list(atoms.arrays["run"]) == [r[1] for r in frame], f"{where}: run")
        check(atoms.info["Run"] == frame[0][1] and atoms_v.info["Run"] == frame[0][1],
              f"{where}: Run={atoms.info.get('Run')} in the frame's header")
        check(math.isclose(atoms.info["Time"], single(frame[0][2]) * 1e15, rel_tol=2e-7),
              f"{where}: Time={atoms.info['Time']}")
        # ASE's own kinetic energy is in eV when momenta are in its unit sqrt(amu eV).
        kinetic = sum((momenta[i] ** 2).sum() / (2 * single(r[5])) for i, r in enumerate(frame))
        for name, read in (("momenta", atoms), ("velocities", atoms_v)):
            check(math.isclose(read.get_kinetic_energy(), kinetic / J_PER_EV, rel_tol=1e-6),
                  f"{where} with {name}: kinetic energy {read.get_kinetic_energy()} != "
                  f"{kinetic / J_PER_EV}")
        velocities = momenta / np.array([single(r[5]) for r in frame])[:, None] * 1e-5
        check(np.allclose(atoms_v.arrays["velo"], velocities, rtol=2e-7, atol=1e-12),
              f"{where}: velocities in A/fs")
    check_non_finite(binary)
    check_simulation(binary, sys.argv[2], sys.argv[3])
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
