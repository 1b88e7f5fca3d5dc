#!/usr/bin/python3
# zanth-plot on real files: the tables of a small real zanth-run, tables built by hand
# whose atoms follow a known Thompson and cos^n law, and the tables it must refuse.
#   plot-test.py ZANTH_PLOT ZANTH_RUN INPUTS_DIR TABLES_JSON
import json
import math
import os
import subprocess
import sys
import tempfile
import unittest

PLOT, RUN, INPUTS, SCHEMA = sys.argv[1:5]
PNG = b"\x89PNG\r\n\x1a\n"

RESULTS_NAMES = ("simulation,trajectory,run,energy_change,energy_change_relative,sputtered,analysis_sputtered,"
                 "reflected,transmitted,projectile_energy")
EMITTED_NAMES = ("simulation,trajectory,run,index,atomic_number,layer,origin_dx,origin_dy,sputtered,"
                 "energy_before_barrier,polar_before_barrier")


def plot(*arguments, cwd=None):
    return subprocess.run([PLOT, *arguments], cwd=cwd, capture_output=True, text=True)


def edit_file(path, old, new):
    """Replaces text of a table written by write_tables."""
    with open(path, encoding="utf-8") as stream:
        text = stream.read()
    with open(path, "w", encoding="utf-8") as stream:
        stream.write(text.replace(old, new))


def read_bytes(path):
    with open(path, "rb") as stream:
        return stream.read()


def write_tables(folder, trajectories, atoms, extra_results="", numbers=None):
    """A results and an emitted table of the form zanth-run writes, from rows given as
    tuples: trajectories (sputtered, analysis count, reflected, dE) and atoms
    (trajectory's row from 0, Z, layer, energy, polar). numbers: the trajectory numbers of
    the rows (default 1, 2, ...); the run is the number in 16 bits, as the records hold it."""
    numbers = numbers or list(range(1, len(trajectories) + 1))
    results = os.path.join(folder, "results.csv")
    emitted = os.path.join(folder, "emitted.csv")
    with open(results, "w", encoding="utf-8") as out:
        out.write("# Zanth trajectory results\n" + RESULTS_NAMES + "\n-,-,-,eV,%,-,-,-,-,eV\n")
        for k, (sputtered, counted, reflected, change) in enumerate(trajectories):
            out.write("1,%d,%d,%r,%r,%d,%d,%d,0,12.5\n"
                      % (numbers[k], numbers[k] % 65536, change, change / 10, sputtered, counted, reflected))
        out.write(extra_results)
    with open(emitted, "w", encoding="utf-8") as out:
        out.write("# Zanth emitted atoms\n" + EMITTED_NAMES + "\n-,-,-,-,-,-,Å,Å,-,eV,degree\n")
        for index, (trajectory, z, layer, energy, polar) in enumerate(atoms, 1):
            number = numbers[trajectory] if trajectory < len(numbers) else trajectory + 1
            out.write("1,%d,%d,%d,%d,%d,%r,%r,1,%r,%r\n"
                      % (number, number % 65536, index, z, layer, index % 7 - 3.0, index % 5 - 2.0,
                         energy, polar))
    return results, emitted


class RealRun(unittest.TestCase):
    def test_the_report_of_a_real_run_agrees_with_its_tables(self):
        with tempfile.TemporaryDirectory() as folder:
            names = [os.path.join(INPUTS, n) for n in ("ar1kev.prj", "cu.trg", "cu.mdl", "normal.run", "points.imp")]
            run = subprocess.run([RUN, "--terse", "--results", "results.csv", "--emitted", "emitted.csv",
                                  *names, "ini.znt", "dyn.znt"], cwd=folder, capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, run.stderr)
            done = plot("results.csv", "emitted.csv", cwd=folder)
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertEqual(done.stdout.split(), ["sputter-report.png", "sputter-report.json"])
            with open(os.path.join(folder, "sputter-report.png"), "rb") as picture:
                self.assertEqual(picture.read(8), PNG)
            with open(os.path.join(folder, "sputter-report.json"), encoding="utf-8") as stream:
                report = json.load(stream)

            # The yield and the count from the table itself.
            with open(os.path.join(folder, "results.csv"), encoding="utf-8") as stream:
                lines = [l for l in stream if not l.startswith("#")]
            names = lines[0].strip().split(",")

            # The schema that zanth-plot and the installed tables.json hold is what
            # zanth-run writes: every column's name and unit in order, and the rules.
            with open(SCHEMA, encoding="utf-8") as stream:
                whole = json.load(stream)
                schema = {table["kind"]: table for table in whole["tables"]}
            for kind, name in (("results", "results.csv"), ("emitted", "emitted.csv")):
                with open(os.path.join(folder, name), encoding="utf-8") as stream:
                    text = stream.read().splitlines()
                header = [l for l in text if not l.startswith("#")][:2]
                columns = schema[kind]["columns"]
                self.assertEqual(header[0].split(","), [c["name"] for c in columns], kind)
                self.assertEqual(header[1].split(","), [c["unit"] for c in columns], kind)
                # The line before the names says the format, the schema's.
                names_at = text.index(header[0])
                self.assertTrue(text[names_at - 1].startswith("# Table format %d: " % whole["format"]), kind)
                rules_start = next(k for k, l in enumerate(text) if l.startswith(schema[kind]["rules_mark"]))
                self.assertEqual(text[rules_start:rules_start + len(schema[kind]["rules"])],
                                 ["# " + rule for rule in schema[kind]["rules"]], kind)
            rows = [dict(zip(names, l.strip().split(","))) for l in lines[2:]]
            self.assertEqual(report["trajectories"], len(rows))
            self.assertEqual(len(rows), 5)
            for key, column in (("yield", "sputtered"), ("analysis_count", "analysis_sputtered"),
                                ("reflection_coefficient", "reflected")):
                values = [float(r[column]) for r in rows]
                mean = sum(values) / len(values)
                error = math.sqrt(sum((v - mean) ** 2 for v in values) / (len(values) - 1) / len(values))
                self.assertAlmostEqual(report[key]["value"], mean, msg=key)
                self.assertAlmostEqual(report[key]["standard_error"], error, msg=key)
            changes = [float(r["energy_change"]) for r in rows]
            self.assertAlmostEqual(report["energy_change_eV"]["min"], min(changes))
            self.assertAlmostEqual(report["energy_change_eV"]["max"], max(changes))
            self.assertEqual(report["picture"], "sputter-report.png")
            # The title names the folder of the tables, the campaign's or the run's.
            self.assertEqual(report["title"], os.path.join(os.path.basename(folder), "results.csv"))
            # How the trajectories ended, from the ended_by and time columns.
            ends = {}
            for r in rows:
                ends.setdefault(r["ended_by"], []).append(float(r["time"]))
            self.assertEqual(sorted(report["ended_by"]), sorted(ends))
            for end, times in ends.items():
                self.assertEqual(report["ended_by"][end]["trajectories"], len(times))
                self.assertAlmostEqual(report["ended_by"][end]["mean_time_fs"], sum(times) / len(times))

            # A PDF with its figures elsewhere, in a folder made for them as zanth-histograms
            # makes its own.
            done = plot("-o", "report.pdf", "--json", "figures/fits.json", "results.csv", "emitted.csv", cwd=folder)
            self.assertEqual(done.returncode, 0, done.stderr)
            with open(os.path.join(folder, "report.pdf"), "rb") as picture:
                self.assertEqual(picture.read(5), b"%PDF-")
            with open(os.path.join(folder, "figures", "fits.json"), encoding="utf-8") as stream:
                self.assertEqual(json.load(stream)["yield"], report["yield"])


class Fits(unittest.TestCase):
    def test_a_thompson_and_a_cos_n_law_are_recovered_from_their_atoms(self):
        # 2000 atoms at the quantiles of p(E) = 2U E/(E+U)^3, F(E) = (E/(E+U))^2, and of
        # p(theta) = (n+1) cos^n sin, F = 1 - cos^(n+1); spread over 400 trajectories.
        u, n, atoms = 2.5, 1.6, 2000
        energies = [u * math.sqrt(p) / (1 - math.sqrt(p)) for p in ((k + 0.5) / atoms for k in range(atoms))]
        polar = [math.degrees(math.acos((1 - p) ** (1 / (n + 1)))) for p in ((k + 0.5) / atoms for k in range(atoms))]
        polar = polar[::-1][1::2] + polar[::-1][0::2]  # unrelated to the energies
        per_trajectory = [3, 7, 5, 5] * 100
        owner = [t for t, count in enumerate(per_trajectory) for _ in range(count)]
        with tempfile.TemporaryDirectory() as folder:
            results, emitted = write_tables(
                folder, [(c, c + 10, t % 4 == 0, -0.01 * (t % 9)) for t, c in enumerate(per_trajectory)],
                [(owner[k], 29 if k % 4 else 28, 1 + k % 3, energies[k], polar[k]) for k in range(atoms)])
            done = plot(results, emitted)
            self.assertEqual(done.returncode, 0, done.stderr)
            with open(os.path.join(folder, "sputter-report.json"), encoding="utf-8") as stream:
                report = json.load(stream)
        thompson, cos_n = report["thompson_fit"], report["cos_n_fit"]
        self.assertAlmostEqual(thompson["binding_energy_eV"], u, delta=0.03 * u)
        self.assertAlmostEqual(thompson["energy_of_maximum_eV"], thompson["binding_energy_eV"] / 2)
        self.assertLess(thompson["standard_error_eV"], 0.1)   # about U/sqrt(N/3)
        self.assertGreater(thompson["standard_error_eV"], 0.05)
        self.assertAlmostEqual(cos_n["n"], n, delta=0.03 * n)
        self.assertAlmostEqual(cos_n["standard_error"], (cos_n["n"] + 1) / math.sqrt(atoms))
        self.assertEqual(report["yield"]["value"], 5)
        self.assertAlmostEqual(report["yield"]["standard_error"], math.sqrt(800 / 399 / 400))  # deviations -2, 2, 0, 0
        self.assertAlmostEqual(report["yield_by_element"]["Cu"]["value"] + report["yield_by_element"]["Ni"]["value"], 5)
        self.assertEqual(report["yield_by_element"]["Ni"]["value"], 500 / 400)
        self.assertEqual(report["reflection_coefficient"]["value"], 0.25)
        self.assertEqual(report["reflected_projectile_energy_eV"], 12.5)
        self.assertEqual(report["sputtered_atoms"], atoms)

    def test_the_trajectory_not_the_wrapping_run_keys_the_rows(self):
        # Trajectory 65537 of a campaign has run 1 again; its atom is its own, not trajectory 1's.
        with tempfile.TemporaryDirectory() as folder:
            results, emitted = write_tables(folder, [(0, 0, 0, 0.0), (1, 1, 0, 0.0)],
                                            [(1, 29, 1, 4.0, 20.0)], numbers=[1, 65537])
            done = plot(results, emitted)
            self.assertEqual(done.returncode, 0, done.stderr)
            with open(os.path.join(folder, "sputter-report.json"), encoding="utf-8") as stream:
                report = json.load(stream)
            self.assertEqual(report["yield"], {"value": 0.5, "standard_error": 0.5})

    def test_fits_on_few_atoms_are_marked_and_a_coefficient_of_none_has_its_limit(self):
        # 12 atoms: fits, but on too few atoms to trust; none of 3 reflected, all transmitted.
        with tempfile.TemporaryDirectory() as folder:
            atoms = [(k // 4, 29, 1, 1.0 + k, 5.0 + 6 * k) for k in range(12)]
            results, emitted = write_tables(folder, [(4, 9, 0, 0.0)] * 3, atoms)
            edit_file(results, ",0,12.5\n", ",1,12.5\n")
            done = plot(results, emitted)
            self.assertEqual(done.returncode, 0, done.stderr)
            with open(os.path.join(folder, "sputter-report.json"), encoding="utf-8") as stream:
                report = json.load(stream)
        for fit in ("thompson_fit", "cos_n_fit"):
            self.assertEqual(report[fit]["atoms"], 12, fit)
            self.assertTrue(report[fit]["few_atoms"], fit)
        reflection, transmission = report["reflection_coefficient"], report["transmission_coefficient"]
        self.assertEqual((reflection["value"], reflection["standard_error"], reflection["events"]), (0, 0, 0))
        self.assertAlmostEqual(reflection["upper_limit_95"], 1 - 0.05 ** (1 / 3))  # 0.63: P(0 of 3) = 5 %
        self.assertEqual(transmission["events"], 3)
        self.assertAlmostEqual(transmission["lower_limit_95"], 0.05 ** (1 / 3))

    def test_too_few_atoms_leave_the_fits_empty_and_the_picture_drawn(self):
        with tempfile.TemporaryDirectory() as folder:
            results, emitted = write_tables(folder, [(1, 4, 0, -0.2), (0, 2, 0, 0.1)], [(0, 29, 1, 4.0, 20.0)])
            done = plot(results, emitted)
            self.assertEqual(done.returncode, 0, done.stderr)
            with open(os.path.join(folder, "sputter-report.json"), encoding="utf-8") as stream:
                report = json.load(stream)
            self.assertIsNone(report["thompson_fit"])
            self.assertIsNone(report["cos_n_fit"])
            self.assertEqual(report["yield"], {"value": 0.5, "standard_error": 0.5})
            self.assertTrue(os.path.getsize(os.path.join(folder, "sputter-report.png")) > 0)


class Refusals(unittest.TestCase):
    def test_tables_that_cannot_be_plotted_are_refused_and_nothing_is_written(self):
        cases = [
            # (what, trajectories, atoms, extra results line, status, words of the message)
            ("an atom of no trajectory", [(1, 1, 0, 0.0)], [(0, 29, 1, 3.0, 10.0), (5, 29, 1, 3.0, 10.0)],
             "", 1, "trajectory 6 is no trajectory"),
            ("a count the emitted table does not list", [(2, 2, 0, 0.0)], [(0, 29, 1, 3.0, 10.0)],
             "", 1, "counts 2 sputtered atoms"),
            ("a field that is no number", [(0, 0, 0, 0.0)], [], "1,2,2,x,0,0,0,0,0,1\n", 1,
             "energy_change is not a number"),
            ("a row cut short", [(0, 0, 0, 0.0)], [], "1,2,0\n", 1, "3 fields, not 10"),
            ("no trajectory", [], [], "", 1, "holds no trajectory"),
        ]
        for what, trajectories, atoms, extra, status, words in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                results, emitted = write_tables(folder, trajectories, atoms, extra)
                done = plot(results, emitted)
                self.assertEqual(done.returncode, status, done.stderr)
                self.assertIn(words, done.stderr)
                self.assertEqual(sorted(os.listdir(folder)), ["emitted.csv", "results.csv"])

    def test_crafted_tables_and_devices_get_one_line_never_a_traceback(self):
        cases = [
            # (what, extra results line or atom, words of the message)
            ("nan", "1,2,2,nan,0,0,0,0,0,1\n", None, "energy_change is not a finite number: nan"),
            ("inf", "1,2,2,0,inf,0,0,0,0,1\n", None, "energy_change_relative is not a finite number"),
            ("beyond the double range", "1,2,2,1e999,0,0,0,0,0,1\n", None, "is not a finite number: 1e999"),
            ("a trajectory that is no whole number", "1,2.5,2,0,0,0,0,0,0,1\n", None,
             "trajectory is not a whole number"),
            ("an atomic number that is no whole number", "", (0, 285, 1, 3.0, 10.0),
             "atomic_number is not a whole number: 28.5"),
            ("energies near the double's end", "", (0, 29, 1, 1e300, 10.0), None),
        ]
        for what, extra, atom, words in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                atoms = [atom, (0, 29, 1, 2.0, 20.0)] if atom else []
                results, emitted = write_tables(folder, [(len(atoms), 0, 0, 0.0)], atoms, extra)
                edit_file(emitted, ",285,", ",28.5,")
                done = plot(results, emitted)
                self.assertNotIn("Traceback", done.stderr)
                if words is None:
                    self.assertEqual(done.returncode, 0, done.stderr)
                    continue
                self.assertEqual(done.returncode, 1, done.stderr)
                self.assertEqual(len(done.stderr.splitlines()), 1, done.stderr)
                self.assertIn(words, done.stderr)
                self.assertEqual(sorted(os.listdir(folder)), ["emitted.csv", "results.csv"])
        with tempfile.TemporaryDirectory() as folder:
            results, emitted = write_tables(folder, [(0, 0, 0, 0.0)], [])
            for tables in (("/dev/zero", emitted), (results, "/dev/zero")):
                done = plot(*tables, "-o", os.path.join(folder, "r.png"))
                self.assertEqual(done.returncode, 1, done.stderr)
                self.assertEqual(done.stderr, "zanth-plot: cannot read /dev/zero: it is a device, not a file\n")
            self.assertEqual(sorted(os.listdir(folder)), ["emitted.csv", "results.csv"])

    def test_names_that_are_not_utf8_are_read_and_shown(self):
        # A folder whose name is not UTF-8, as the tables' provenance lines record it.
        with tempfile.TemporaryDirectory() as top:
            folder = os.path.join(os.fsencode(top), b"run-\xff")
            os.mkdir(folder)
            results, emitted = write_tables(os.fsdecode(folder), [(1, 2, 0, 0.0)], [(0, 29, 1, 2.0, 20.0)])
            for table in (results, emitted):
                with open(table, "rb") as stream:
                    text = stream.read()
                with open(table, "wb") as stream:
                    stream.write(b"# Folder: " + folder + b"\n" + text)
            done = subprocess.run([PLOT, results, emitted], capture_output=True)
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertEqual(done.stdout.split(b"\n")[0], os.path.join(folder, b"sputter-report.png"))
            with open(os.path.join(folder, b"sputter-report.json"), encoding="utf-8") as stream:
                self.assertEqual(json.load(stream)["title"], "run-\ufffd/results.csv")

    def test_tables_of_another_format_are_refused(self):
        cases = [
            # (what, text replaced in the results table, by what, the message after "zanth-plot: ")
            ("another format number", "# Zanth trajectory results\n",
             "# Zanth trajectory results\n# Table format 99: the columns...\n",
             "{results} is a table of format 99; this zanth-plot reads format 1"),
            ("a column in another unit", "\n-,-,-,eV,%,", "\n-,-,-,keV,%,",
             "{results}: column energy_change is in keV, where the results tables of this build give eV"),
        ]
        for what, old, new, words in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                results, emitted = write_tables(folder, [(0, 0, 0, 0.0)], [])
                edit_file(results, old, new)
                done = plot(results, emitted)
                self.assertEqual(done.returncode, 1, done.stderr)
                self.assertEqual(done.stderr, "zanth-plot: " + words.format(results=results) + "\n")
                self.assertEqual(sorted(os.listdir(folder)), ["emitted.csv", "results.csv"])

    def test_tables_given_the_wrong_way_round_are_named_so(self):
        with tempfile.TemporaryDirectory() as folder:
            results, emitted = write_tables(folder, [(1, 1, 0, 0.0)], [(0, 29, 1, 2.0, 20.0)])
            # A real results table has ended_by, which the emitted table has not.
            edit_file(results, "projectile_energy\n", "projectile_energy,ended_by\n")
            edit_file(results, "eV\n1,", "eV,-\n1,")
            edit_file(results, ",12.5\n", ",12.5,energy\n")
            done = plot(emitted, results)
            self.assertEqual(done.returncode, 1, done.stderr)
            self.assertIn("it is the emitted table: give the results table first", done.stderr)
            done = plot(results, emitted)
            self.assertEqual(done.returncode, 0, done.stderr)

    def test_a_table_without_a_column_and_a_missing_table_are_named(self):
        with tempfile.TemporaryDirectory() as folder:
            results, emitted = write_tables(folder, [(0, 0, 0, 0.0)], [])
            with open(results, "w", encoding="utf-8") as out:
                out.write("simulation,trajectory,run,sputtered\n-,-,-,-\n1,1,1,0\n")
            done = plot(results, emitted)
            self.assertEqual(done.returncode, 1)
            self.assertIn("has no column analysis_sputtered, reflected", done.stderr)
            done = plot(os.path.join(folder, "none.csv"), emitted)
            self.assertEqual(done.returncode, 1)
            self.assertIn("cannot read", done.stderr)
            self.assertIn("none.csv", done.stderr)

    def test_outputs_that_are_tables_or_of_no_known_kind_are_usage_errors(self):
        with tempfile.TemporaryDirectory() as folder:
            results, emitted = write_tables(folder, [(0, 0, 0, 0.0)], [])
            before = read_bytes(results)
            for arguments, words in ((["-o", "report.svg"], ".png or .pdf"),
                                     (["-o", "r.png", "--json", "r.png"], "same file"),
                                     (["--json", results], "is the table")):
                with self.subTest(arguments):
                    done = plot(*arguments, results, emitted, cwd=folder)
                    self.assertEqual(done.returncode, 2, done.stderr)
                    self.assertIn(words, done.stderr)
            self.assertEqual(read_bytes(results), before)
            self.assertEqual(sorted(os.listdir(folder)), ["emitted.csv", "results.csv"])

    def test_a_picture_that_cannot_be_written_is_said_and_leaves_nothing_behind(self):
        with tempfile.TemporaryDirectory() as folder:
            results, emitted = write_tables(folder, [(0, 0, 0, 0.0)], [])
            done = plot("-o", os.path.join(folder, "results.csv", "r.png"), "--json",
                        os.path.join(folder, "r.json"), results, emitted)
            self.assertEqual(done.returncode, 1)
            self.assertIn("cannot write " + os.path.join(folder, "results.csv", "r.png"), done.stderr)
            self.assertEqual(sorted(os.listdir(folder)), ["emitted.csv", "results.csv"])

if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
