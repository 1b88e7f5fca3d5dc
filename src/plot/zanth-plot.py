#!/usr/bin/python3
# zanth-plot: one picture of a Zanth run or merged campaign, from its results and emitted
# tables: the yield with its standard error, the energy distribution with a Thompson
# curve, the polar-angle distribution with a cos^n curve, the atoms' origins around the
# point of impact and the energy error of every trajectory; the fits' figures also go to
# a JSON file beside the picture.
#
# The fits are maximum-likelihood fits to the sputtered atoms themselves, not to the
# binned histograms, so they need no bins and weigh every atom once:
#   Thompson   p(E) = 2U E / (E + U)^3 on E > 0, maximum at E = U/2;
#              d lnL / dU = N/U - 3 sum 1/(E + U) = 0, solved by bisection.
#   cos^n      dN/dOmega ~ cos^n(theta), so p(theta) = (n + 1) cos^n(theta) sin(theta);
#              n = -N / sum ln cos(theta) - 1, with standard error (n + 1)/sqrt(N).
import argparse
import json
import math
import os
import stat
import sys
import tempfile

PROGRAM = "zanth-plot"
VERSION_LINE = PROGRAM + " @ZANTH_VERSION@ (build @ZANTH_BUILD@)"
# The tables' columns and units as zanth-run writes them (src/results, share/zanth/tables.json),
# put here by the build.
SCHEMA = json.loads(r"""@ZANTH_TABLE_SCHEMA@""")
TABLES = {table["kind"]: table for table in SCHEMA["tables"]}

WRITTEN, FAILED, BAD_ARGUMENTS, INTERRUPTED = 0, 1, 2, 130

DESCRIPTION = """\
Draws one report of a run or a merged campaign from zanth-run's results and emitted
tables (the sputtered atoms: the emitted rows with sputtered 1):
  the sputter yield of the escape rule per element, with its standard error s/sqrt(N),
    beside the final analysis' count (on an axis of its own);
  the energy distribution (before the surface barrier, per eV and impact, 10 log bins
    per decade from 0.1 to 1000 eV) with the Thompson curve 2U E/(E+U)^3 fitted for
    the surface binding energy U;
  the polar-angle distribution per steradian and impact with a cos^n curve;
  the emission map: where the sputtered atoms started, from the point of impact;
  the energy error dE of every trajectory, in eV and in % of the projectile energy;
  the figures in words, with how the trajectories ended.
The fits are maximum-likelihood fits to the atoms' own energies and angles; one on
fewer than 30 atoms is marked rough. Their figures, with the yield and the
coefficients, go to a JSON file beside the picture (its folder made if need be).
The picture is PNG or PDF by the name's ending; nothing needs a display.

Exit status: 0 written, 1 a table cannot be read, the tables disagree, or a file
cannot be written, 2 bad arguments or an output that is one of the tables."""

RESULTS_COLUMNS = ("simulation", "trajectory", "sputtered", "analysis_sputtered", "reflected",
                   "transmitted", "projectile_energy", "energy_change", "energy_change_relative")
EMITTED_COLUMNS = ("simulation", "trajectory", "atomic_number", "layer", "origin_dx", "origin_dy",
                   "sputtered", "energy_before_barrier", "polar_before_barrier")
# Read when the table has them (tables of older builds do not): how each trajectory ended.
RESULTS_OPTIONAL = ("time", "ended_by")
TEXT_COLUMNS = ("ended_by",)
WHOLE_COLUMNS = ("simulation", "trajectory", "atomic_number", "layer")
ENDS = (("energy", "by the termination energy"), ("time", "by the termination time"),
        ("request", "cut short by a halt, Go to next run or a partner overflow"))
# Fewer atoms than this make a fit whose figure says little: the picture marks it.
FEW_ATOMS = 30

ELEMENTS = {1: "H", 2: "He", 6: "C", 7: "N", 8: "O", 10: "Ne", 13: "Al", 14: "Si", 18: "Ar",
            22: "Ti", 24: "Cr", 26: "Fe", 27: "Co", 28: "Ni", 29: "Cu", 30: "Zn", 32: "Ge",
            36: "Kr", 42: "Mo", 46: "Pd", 47: "Ag", 54: "Xe", 73: "Ta", 74: "W", 78: "Pt",
            79: "Au"}


class Refused(Exception):
    """A reason why the report cannot be made, said once on stderr."""


def element(z):
    return ELEMENTS.get(z, "Z=%d" % z)


def read_table(path, kind, required, optional=()):
    """Rows of a Zanth table of the kind ("results" or "emitted") as dicts of floats (an
    empty field is NaN), the text columns as text."""
    try:
        # A device (/dev/zero) never ends: refused unread, as the other programs do.
        if stat.S_ISCHR(os.stat(path).st_mode) or stat.S_ISBLK(os.stat(path).st_mode):
            raise Refused("cannot read %s: it is a device, not a file" % path)
        # Paths in the provenance lines are bytes as the system gave them, UTF-8 or not;
        # the fields read here are ASCII.
        with open(path, encoding="utf-8", errors="surrogateescape") as stream:
            lines = stream.read().splitlines()
    except (OSError, UnicodeDecodeError) as error:
        raise Refused("cannot read %s: %s" % (path, getattr(error, "strerror", None) or error))
    for line in lines:
        if line.startswith("# Table format "):
            written = line[len("# Table format "):].split(":")[0]
            if written != str(SCHEMA["format"]):
                raise Refused("%s is a table of format %s; this zanth-plot reads format %d"
                              % (path, written, SCHEMA["format"]))
            break
    body = [(number, line) for number, line in enumerate(lines, 1)
            if line and not line.startswith("#")]
    if len(body) < 2:
        raise Refused("%s is no Zanth table: no line of column names and units" % path)
    names, units = body[0][1].split(","), body[1][1].split(",")
    missing = [name for name in required if name not in names]
    if missing:
        other = "emitted" if kind == "results" else "results"
        # A column that only the other kind of table has: given the wrong way round.
        only_other = {c["name"] for c in TABLES[other]["columns"]} - {c["name"] for c in TABLES[kind]["columns"]}
        hint = ("; it is the %s table: give the results table first, then the emitted table"
                % other if only_other & set(names) else "")
        raise Refused("%s has no column %s%s" % (path, ", ".join(missing), hint))
    where = {name: names.index(name) for name in required + tuple(n for n in optional if n in names)}
    # Each column in the unit this build's tables give it: a table of another format
    # (another unit, a column renamed in its place) is not read as if it were this one.
    expected = {c["name"]: c["unit"] for c in TABLES[kind]["columns"]}
    for name, k in where.items():
        unit = units[k] if k < len(units) else ""
        if unit != expected[name]:
            raise Refused("%s: column %s is in %s, where the %s tables of this build give %s"
                          % (path, name, unit or "no unit", kind, expected[name]))
    rows = []
    for number, line in body[2:]:
        fields = line.split(",")
        if len(fields) != len(names):
            raise Refused("%s line %d: %d fields, not %d" % (path, number, len(fields), len(names)))
        row = {"line": number}
        for name, k in where.items():
            if name in TEXT_COLUMNS:
                row[name] = fields[k]
                continue
            try:
                value = float(fields[k]) if fields[k] else math.nan
            except ValueError:
                raise Refused("%s line %d: %s is not a number: %s" % (path, number, name, fields[k]))
            # "nan", "inf" and a figure beyond the double range are no figure of a table.
            if fields[k] and not math.isfinite(value):
                raise Refused("%s line %d: %s is not a finite number: %s" % (path, number, name, fields[k]))
            if name in WHOLE_COLUMNS and not value.is_integer():
                raise Refused("%s line %d: %s is not a whole number: %s" % (path, number, name, fields[k]))
            row[name] = value
        rows.append(row)
    return rows


def match_trajectories(results, emitted, results_path, emitted_path):
    """Each emitted row's results row, in order, as the merge and zanth-histograms find it:
    by simulation and trajectory (the 16-bit run numbers wrap); the sputtered rows of each
    trajectory must be as many as its results row counts."""
    position, counted = 0, [0] * len(results)
    for row in emitted:
        key = (row["simulation"], row["trajectory"])
        while (position < len(results) and
               (results[position]["simulation"], results[position]["trajectory"]) != key):
            position += 1
        if position == len(results):
            raise Refused("%s line %d: simulation %g trajectory %g is no trajectory of %s"
                          % (emitted_path, row["line"], key[0], key[1], results_path))
        row["results_row"] = position
        counted[position] += row["sputtered"] == 1
    for trajectory, count in zip(results, counted):
        if count != trajectory["sputtered"]:
            raise Refused("%s line %d counts %g sputtered atoms, %s lists %d"
                          % (results_path, trajectory["line"], trajectory["sputtered"], emitted_path, count))


def coefficient(values):
    """A reflection or transmission coefficient from its 0/1 values: with none or all of
    the trajectories, s/sqrt(N) is 0 and says nothing; the one-sided 95 % limit does."""
    figure = dict(zip(("value", "standard_error"), mean_and_error(values)))
    events, n = int(sum(values)), len(values)
    figure.update(events=events, trajectories=n)
    if events == 0:
        figure["upper_limit_95"] = 1 - 0.05 ** (1 / n)
    elif events == n:
        figure["lower_limit_95"] = 0.05 ** (1 / n)
    return figure


def mean_and_error(values):
    """The mean and its standard error s/sqrt(N) (None for fewer than two values)."""
    n = len(values)
    mean = sum(values) / n
    if n < 2:
        return mean, None
    variance = sum((v - mean) ** 2 for v in values) / (n - 1)
    return mean, math.sqrt(variance / n)


def fit_thompson(energies):
    """U (eV) and its standard error from the atoms' energies (eV), or None."""
    energies = [e for e in energies if e > 0]
    n = len(energies)
    if n < 2:
        return None
    def slope(u):  # d lnL / dU, falling in U
        return n / u - 3 * sum(1 / (e + u) for e in energies)
    low, high = 1e-6, 1e6
    if slope(low) <= 0 or slope(high) >= 0:
        return None
    for _ in range(200):
        middle = math.sqrt(low * high)
        if slope(middle) > 0:
            low = middle
        else:
            high = middle
    u = math.sqrt(low * high)
    # Products, not powers: a power beyond the double range raises where a product is inf.
    curvature = n / (u * u) - 3 * sum(1 / ((e + u) * (e + u)) for e in energies)
    error = 1 / math.sqrt(curvature) if curvature > 0 else None
    return {"binding_energy_eV": u, "standard_error_eV": error, "energy_of_maximum_eV": u / 2,
            "atoms": n, "few_atoms": n < FEW_ATOMS}


def fit_cos_n(polar_degrees):
    """n and its standard error from the atoms' polar angles (degrees below 90), or None."""
    logs = [math.log(math.cos(math.radians(t))) for t in polar_degrees if 0 <= t < 90]
    n = len(logs)
    total = sum(logs)
    if n < 2 or total >= 0:
        return None
    exponent = -n / total - 1
    return {"n": exponent, "standard_error": (exponent + 1) / math.sqrt(n), "atoms": n,
            "few_atoms": n < FEW_ATOMS}


def binned(values, edges, trajectories, per_trajectory):
    """Per bin: atoms, mean per impact and its standard error over the trajectories."""
    import numpy as np
    counts = np.zeros((trajectories, len(edges) - 1))
    for value, trajectory in zip(values, per_trajectory):
        k = np.searchsorted(edges, value, side="right") - 1
        if 0 <= k < len(edges) - 1:
            counts[trajectory, k] += 1
    mean = counts.mean(axis=0)
    error = counts.std(axis=0, ddof=1) / math.sqrt(trajectories) if trajectories > 1 else np.zeros_like(mean)
    return counts.sum(axis=0), mean, error


def make_report(results, emitted):
    trajectories = len(results)
    sputtered = [row for row in emitted if row["sputtered"] == 1]
    report = {"trajectories": trajectories, "sputtered_atoms": len(sputtered)}

    def figure(values):
        mean, error = mean_and_error(values)
        return {"value": mean, "standard_error": error}

    report["yield"] = figure([row["sputtered"] for row in results])
    by_element = {}
    for z in sorted({int(row["atomic_number"]) for row in sputtered}):
        per = [0] * trajectories
        for row in sputtered:
            if int(row["atomic_number"]) == z:
                per[row["results_row"]] += 1
        by_element[element(z)] = dict(figure(per), atomic_number=z)
    report["yield_by_element"] = by_element
    report["analysis_count"] = figure([row["analysis_sputtered"] for row in results])
    report["reflection_coefficient"] = coefficient([row["reflected"] for row in results])
    report["transmission_coefficient"] = coefficient([row["transmitted"] for row in results])
    if all("ended_by" in row and "time" in row for row in results):
        ended = {}
        for end, _ in ENDS:
            times = [row["time"] for row in results if row["ended_by"] == end]
            if times:
                ended[end] = {"trajectories": len(times), "mean_time_fs": sum(times) / len(times)}
        report["ended_by"] = ended
    reflected = [row["projectile_energy"] for row in results if row["reflected"] == 1]
    report["reflected_projectile_energy_eV"] = sum(reflected) / len(reflected) if reflected else None
    energies = [row["energy_before_barrier"] for row in sputtered]
    report["mean_energy_eV"] = sum(energies) / len(energies) if energies else None
    report["thompson_fit"] = fit_thompson(energies)
    report["cos_n_fit"] = fit_cos_n([row["polar_before_barrier"] for row in sputtered])
    changes = [row["energy_change"] for row in results]
    relative = [row["energy_change_relative"] for row in results]
    report["energy_change_eV"] = {"min": min(changes), "max": max(changes),
                                  "largest_magnitude": max(map(abs, changes))}
    report["energy_change_relative_percent"] = {"min": min(relative), "max": max(relative),
                                                "largest_magnitude": max(map(abs, relative))}
    return report, sputtered


def text_of(figure, digits=3):
    if "upper_limit_95" in figure:
        return "0 of %d (< %.2g, 95 %%)" % (figure["trajectories"], figure["upper_limit_95"])
    if "lower_limit_95" in figure:
        return "%d of %d (> %.2g, 95 %%)" % (figure["events"], figure["trajectories"],
                                           figure["lower_limit_95"])
    if figure["standard_error"] is None:
        return "%.*g" % (digits, figure["value"])
    return "%.*g ± %.2g" % (digits, figure["value"], figure["standard_error"])


def fit_label(fit):
    """How many atoms a fit stands on, marked when they are few."""
    return ("only %d atoms: rough" if fit["few_atoms"] else "%d atoms") % fit["atoms"]


def ended_text(report):
    """"200 of 200 by the termination energy (mean 224 fs), ...", or None for tables
    without the columns."""
    if "ended_by" not in report:
        return None
    words = {end: text for end, text in ENDS}
    return ", ".join("%d of %d %s (mean %.0f fs)" % (f["trajectories"], report["trajectories"], words[end],
                                                      f["mean_time_fs"])
                     for end, f in report["ended_by"].items())


def draw(report, results, sputtered, picture, title):
    import matplotlib.pyplot as plt
    import numpy as np

    trajectories = report["trajectories"]
    owner = [row["results_row"] for row in sputtered]
    fig, axes = plt.subplots(2, 3, figsize=(16, 9.5))
    fig.suptitle(title + " — %d trajectories, %d sputtered atoms" % (trajectories, len(sputtered)))

    # Yield per element and in all; the final analysis' count, often ten times as large,
    # on an axis of its own (grey, at the right) so that it does not flatten the yields.
    ax = axes[0, 0]
    bars = [("all (escape rule)", report["yield"], "tab:blue")]
    bars += [(name, f, "tab:cyan") for name, f in report["yield_by_element"].items()]
    count = ("final analysis'\ncount (z > 1 Å)", report["analysis_count"], "0.7")
    count_axis = ax.twinx()
    for k, (label, f, colour) in enumerate(bars + [count]):
        on = count_axis if k == len(bars) else ax
        on.bar(k, f["value"], color=colour, yerr=f["standard_error"] or 0, capsize=6)
        on.annotate(text_of(f), (k, f["value"]), xytext=(0, 4 + 8 * bool(f["standard_error"])),
                    textcoords="offset points", ha="center", va="bottom")
    ax.set_xticks(range(len(bars) + 1), [b[0] for b in bars + [count]])
    ax.set_ylabel("sputter yield, atoms per projectile")
    count_axis.set_ylabel("final analysis' count, atoms per projectile", color="0.45")
    count_axis.tick_params(axis="y", colors="0.45")
    ax.set_title("Sputter yield ± s/√N")
    ax.margins(y=0.2)
    count_axis.margins(y=0.2)
    ax.set_ylim(bottom=0)
    count_axis.set_ylim(bottom=0)

    # Energy distribution, per eV and impact, with the Thompson curve at the fitted U.
    ax = axes[0, 1]
    edges = np.logspace(-1, 3, 41)
    energies = [row["energy_before_barrier"] for row in sputtered]
    _, mean, error = binned(energies, edges, trajectories, owner)
    widths, centres = np.diff(edges), np.sqrt(edges[:-1] * edges[1:])
    shown = mean > 0
    density, spread = (mean / widths)[shown], (error / widths)[shown]
    # On a log scale an error bar reaching zero has no end: stop it at a tenth of the value.
    ax.errorbar(centres[shown], density, yerr=(np.minimum(spread, 0.9 * density), spread), fmt="o",
                ms=4, label="sputtered atoms")
    fit = report["thompson_fit"]
    if fit:
        u = fit["binding_energy_eV"]
        e = np.logspace(-1, 3, 300)
        ax.plot(e, report["yield"]["value"] * 2 * u * e / (e + u) ** 3, "r--" if fit["few_atoms"] else "r-",
                label="Thompson, U = %.3g ± %.2g eV (%s)" % (u, fit["standard_error_eV"] or 0, fit_label(fit)))
    else:
        ax.text(0.5, 0.5, "too few atoms to fit", transform=ax.transAxes, ha="center")
    ax.set_xscale("log")
    ax.set_yscale("log")
    if shown.any():
        ax.set_ylim(density.min() / 20, density.max() * 5)
    ax.set_xlabel("energy before the surface barrier (eV)")
    ax.set_ylabel("atoms per eV and projectile")
    ax.set_title("Energy distribution")
    ax.legend(fontsize=9)

    # Polar angle, per steradian and impact, with the cos^n curve.
    ax = axes[0, 2]
    edges = np.arange(0, 91, 5.0)
    polar = [row["polar_before_barrier"] for row in sputtered]
    _, mean, error = binned(polar, edges, trajectories, owner)
    solid = 2 * np.pi * (np.cos(np.radians(edges[:-1])) - np.cos(np.radians(edges[1:])))
    ax.errorbar((edges[:-1] + edges[1:]) / 2, mean / solid, yerr=error / solid, fmt="o", ms=4,
                label="sputtered atoms")
    fit = report["cos_n_fit"]
    if fit:
        t = np.linspace(0, 90, 200)
        ax.plot(t, report["yield"]["value"] * (fit["n"] + 1) / (2 * np.pi) * np.cos(np.radians(t)) ** fit["n"],
                "r--" if fit["few_atoms"] else "r-",
                label="cos$^n$θ, n = %.2f ± %.2f (%s)" % (fit["n"], fit["standard_error"], fit_label(fit)))
    else:
        ax.text(0.5, 0.5, "too few atoms to fit", transform=ax.transAxes, ha="center")
    ax.set_xlim(0, 90)
    ax.set_xlabel("polar angle from the outward normal (degree)")
    ax.set_ylabel("atoms per steradian and projectile")
    ax.set_title("Polar-angle distribution")
    ax.legend(fontsize=9)

    # Where the sputtered atoms started, around the point of impact, by layer.
    ax = axes[1, 0]
    for label, lowest, highest, colour in (("layer 1", 1, 1, "tab:blue"), ("layer 2", 2, 2, "tab:orange"),
                                           ("deeper", 3, math.inf, "tab:red")):
        rows = [row for row in sputtered if lowest <= row["layer"] <= highest]
        if rows:
            ax.scatter([r["origin_dx"] for r in rows], [r["origin_dy"] for r in rows], s=8, color=colour,
                       label="%s (%d)" % (label, len(rows)))
    ax.plot(0, 0, "k+", ms=14, mew=2, label="impact point")
    ax.set_aspect("equal", adjustable="datalim")
    ax.margins(0.25)
    ax.set_xlabel("x from the impact point (Å)")
    ax.set_ylabel("y from the impact point (Å)")
    ax.set_title("Emission map: origins of the sputtered atoms")
    ax.legend(fontsize=8, loc="upper right", framealpha=0.9)

    # Energy error of every trajectory, in eV and in % of the projectile energy.
    ax = axes[1, 1]
    change = np.array([row["energy_change"] for row in results])
    relative = np.array([row["energy_change_relative"] for row in results])
    ax.plot([row["trajectory"] for row in results], change, "o", ms=3)
    ax.axhline(0, color="0.6", lw=0.8)
    ax.set_xlabel("trajectory")
    ax.set_ylabel("dE = final − initial energy (eV)")
    ax.set_title("Energy error per trajectory")
    k = int(np.argmax(np.abs(change)))
    if change[k] != 0:
        percent = relative[k] / change[k]  # % of the projectile energy per eV
        ax.secondary_yaxis("right", functions=(lambda e: e * percent, lambda p: p / percent)) \
          .set_ylabel("% of the projectile energy")

    # The figures in words.
    ax = axes[1, 2]
    ax.axis("off")
    thompson, cos_n = report["thompson_fit"], report["cos_n_fit"]
    words = ["Trajectories: %d" % trajectories]
    if ended_text(report):
        words.append("  ended " + ended_text(report).replace(", ", ",\n        "))
    words.append("Sputter yield (escape rule): %s atoms/ion" % text_of(report["yield"]))
    words += ["  of %s: %s" % (name, text_of(f)) for name, f in report["yield_by_element"].items()]
    words += ["Final analysis' count: %s (bound atoms included)" % text_of(report["analysis_count"]),
              "Reflection: %s" % text_of(report["reflection_coefficient"]),
              "Transmission: %s" % text_of(report["transmission_coefficient"])]
    if report["mean_energy_eV"] is not None:
        words.append("Mean energy of the sputtered atoms: %.3g eV" % report["mean_energy_eV"])
    if thompson:
        words.append("Thompson fit: U = %.3g ± %.2g eV (%s)"
                     % (thompson["binding_energy_eV"], thompson["standard_error_eV"] or 0, fit_label(thompson)))
    if cos_n:
        words.append("cos^n fit: n = %.3g ± %.2g (%s)" % (cos_n["n"], cos_n["standard_error"], fit_label(cos_n)))
    ce, cr = report["energy_change_eV"], report["energy_change_relative_percent"]
    words.append("dE: %.3g to %.3g eV (%.3g %% to %.3g %% of E0)" % (ce["min"], ce["max"], cr["min"], cr["max"]))
    ax.text(0, 1, "\n".join(words), transform=ax.transAxes, va="top", fontsize=10, family="monospace")

    fig.tight_layout()
    fig.savefig(picture)
    plt.close(fig)


def write_whole(path, write):
    """Writes through a file beside path and renames it over path: whole or not at all.
    A folder that does not exist yet is made, as zanth-histograms makes its own."""
    folder = os.path.dirname(os.path.abspath(path))
    os.makedirs(folder, exist_ok=True)
    descriptor, temporary = tempfile.mkstemp(dir=folder, prefix=".zanth-plot-", suffix=os.path.splitext(path)[1])
    os.close(descriptor)
    try:
        write(temporary)
        os.chmod(temporary, 0o666 & ~current_umask())
        os.replace(temporary, path)
    except BaseException:
        try:
            os.unlink(temporary)
        except OSError:
            pass
        raise


def current_umask():
    mask = os.umask(0)
    os.umask(mask)
    return mask


def without_nan(value):
    """JSON has no NaN: a figure that does not exist is null."""
    if isinstance(value, dict):
        return {k: without_nan(v) for k, v in value.items()}
    if isinstance(value, float) and not math.isfinite(value):
        return None
    return value


def as_text(path):
    """A name for the picture and the JSON file, which hold UTF-8 only: a byte of the
    name that is not UTF-8 shows as U+FFFD."""
    return os.fsencode(path).decode("utf-8", "replace")


def same_file(a, b):
    try:
        return os.path.samefile(a, b)
    except OSError:
        return os.path.abspath(a) == os.path.abspath(b)


def main(argv):
    parser = argparse.ArgumentParser(
        prog=PROGRAM, formatter_class=argparse.RawDescriptionHelpFormatter,
        usage="%(prog)s [-o PICTURE] [--json FILE] [--title TEXT] RESULTS.csv EMITTED.csv",
        description=DESCRIPTION)
    parser.add_argument("results", metavar="RESULTS.csv", help="zanth-run's --results table")
    parser.add_argument("emitted", metavar="EMITTED.csv", help="zanth-run's --emitted table")
    parser.add_argument("-o", "--output", metavar="PICTURE",
                        help="the picture, .png or .pdf (default: sputter-report.png beside RESULTS.csv)")
    parser.add_argument("--json", metavar="FILE",
                        help="the fits' figures (default: the picture's name with .json)")
    parser.add_argument("--title", metavar="TEXT",
                        help="the picture's heading (default: RESULTS.csv's folder and name)")
    parser.add_argument("--version", action="version", version=VERSION_LINE)
    args = parser.parse_args(argv)

    picture = args.output or os.path.join(os.path.dirname(args.results), "sputter-report.png")
    if os.path.splitext(picture)[1].lower() not in (".png", ".pdf"):
        parser.error("the picture must end in .png or .pdf: %s" % picture)
    figures = args.json or os.path.splitext(picture)[0] + ".json"
    if same_file(picture, figures):
        parser.error("the picture and the JSON file are the same file: %s" % picture)
    for output in (picture, figures):
        for table in (args.results, args.emitted):
            if same_file(output, table):
                print("%s: the output %s is the table %s; nothing was written" % (PROGRAM, output, table),
                      file=sys.stderr)
                return BAD_ARGUMENTS

    try:
        columns_known()
        results = read_table(args.results, "results", RESULTS_COLUMNS, RESULTS_OPTIONAL)
        emitted = read_table(args.emitted, "emitted", EMITTED_COLUMNS)
        if not results:
            raise Refused("%s holds no trajectory" % args.results)
        match_trajectories(results, emitted, args.results, args.emitted)
    except Refused as reason:
        print("%s: %s" % (PROGRAM, reason), file=sys.stderr)
        return FAILED

    try:
        import matplotlib
        matplotlib.use("Agg")
        import numpy  # noqa: F401
    except ImportError as error:
        print("%s: needs matplotlib and numpy (Debian: apt-get install python3-matplotlib "
              "python3-numpy): %s" % (PROGRAM, error), file=sys.stderr)
        return FAILED

    report, sputtered = make_report(results, emitted)
    # The campaign's folder names the run better than "results.csv" alone.
    title = as_text(args.title or os.path.join(os.path.basename(os.path.dirname(os.path.abspath(args.results))),
                                               os.path.basename(args.results)))
    report["picture"] = as_text(os.path.basename(picture))
    report["title"] = title
    report["results_table"] = as_text(args.results)
    report["emitted_table"] = as_text(args.emitted)
    def dump(path):
        with open(path, "w", encoding="utf-8") as stream:
            json.dump(without_nan(report), stream, indent=2, ensure_ascii=False, allow_nan=False)
            stream.write("\n")
    for path, write in ((picture, lambda path: draw(report, results, sputtered, path, title)),
                        (figures, dump)):
        try:
            write_whole(path, write)
        except OSError as error:
            print("%s: cannot write %s: %s" % (PROGRAM, path, error.strerror or error), file=sys.stderr)
            return FAILED
    for path in (picture, figures):
        sys.stdout.buffer.write(os.fsencode(path) + b"\n")
    return WRITTEN


def columns_known():
    """The columns this program reads, all in this build's schema (a fault of the build
    otherwise, said at once)."""
    for kind, names in (("results", RESULTS_COLUMNS + RESULTS_OPTIONAL), ("emitted", EMITTED_COLUMNS)):
        known = {c["name"] for c in TABLES[kind]["columns"]}
        for name in names:
            if name not in known:
                raise Refused("the %s tables of this build have no column %s" % (kind, name))


def guarded_main(argv):
    """main, with whatever a crafted table might still provoke said in one line."""
    try:
        return main(argv)
    except KeyboardInterrupt:
        return INTERRUPTED
    except Exception as error:  # a fault of this program: one line, never a traceback
        print("%s: cannot make the report: %s: %s" % (PROGRAM, type(error).__name__, error), file=sys.stderr)
        return FAILED


if __name__ == "__main__":
    sys.exit(guarded_main(sys.argv[1:]))
