/*
 * Turns a results table and an emitted table into five histograms as CSV text.
 * ReadSputteredSamples matches the emitted rows to the trajectories and checks their fields and
 * counts; Histograms then picks the edges for each quantity, Fill counts the atoms and Csv turns
 * the counts into means, errors and densities. Fill needs the atoms of one trajectory to stand
 * together, which the forward-only matching of the reader guarantees. The number of trajectories
 * comes from the results table, so impacts that sputtered nothing still lower the means.
 */
#include "results/Histograms.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

#include "results/CsvFile.h"
#include "results/TableReader.h"

namespace zanth::results {

namespace {

// Per bin, over the trajectories: the atoms, and the sums of the per-trajectory counts
// and of their squares, whole numbers, so that s² comes out exactly.
struct Bins {
  // In ascending order, as the binary search in Fill requires.
  std::vector<double> Edges;  // one more than the bins
  std::vector<int64_t> Atoms, Squares;
  int64_t Below = 0, Above = 0;
};

// Fills bins from the samples that have a value (value returns false for none); the
// samples come trajectory by trajectory.
void Fill(Bins& bins, const SputteredSamples& samples,
          const std::function<bool(const SputteredSample&, double&)>& value) {
  const std::size_t n = bins.Edges.size() - 1;
  bins.Atoms.assign(n, 0);
  bins.Squares.assign(n, 0);
  // Counts of the current trajectory alone. They are squared only when it is finished, since two
  // atoms of one trajectory in a bin must add 2² = 4 to Squares, not 1 + 1.
  std::vector<int64_t> here(n, 0);
  auto close = [&]() {
    for (std::size_t b = 0; b < n; ++b) {
      bins.Atoms[b] += here[b];
      bins.Squares[b] += here[b] * here[b];
      here[b] = 0;
    }
  };
  std::size_t trajectory = 0;
  for (const SputteredSample& atom : samples.Atoms) {
    // Trajectories without an atom are skipped here without harm: a count of 0 adds nothing to
    // either sum, and Csv takes N from samples.Trajectories.
    if (atom.Trajectory != trajectory) {
      close();
      trajectory = atom.Trajectory;
    }
    double x = 0;
    if (!value(atom, x)) continue;
    if (x < bins.Edges.front()) {
      ++bins.Below;
    } else if (x >= bins.Edges.back()) {
      ++bins.Above;
    } else {
      // The first edge greater than x closes the bin, so the bin's index is one less. With edges
      // 0, 5, 10 and x = 5 it finds 10 at index 2, hence bin 1, [5, 10). The range checks before
      // it keep the index within here.
      const auto at = std::upper_bound(bins.Edges.begin(), bins.Edges.end(), x);
      ++here[static_cast<std::size_t>(at - bins.Edges.begin()) - 1];
    }
  }
  // The last trajectory has no successor to trigger its close in the loop.
  close();
}

struct Shape {
  const char* Name;
  const char* Quantity;  // what is binned, as the header says it
  const char* Unit;
  const char* DensityUnit;
  // The measure of a bin [low, high): its width, or its solid angle.
  std::function<double(double, double)> Measure;
};

// Builds the notes, the name and unit lines and the rows. The atoms outside the edges appear in
// the notes only, so the rows need not add up to the number of samples.
std::string Csv(const Shape& shape, const Bins& bins, const SputteredSamples& samples,
                const std::string& notes) {
  const double n = static_cast<double>(samples.Trajectories);
  std::string text = std::string("# Zanth sputtered atoms by ") + shape.Quantity + ", over " +
                     std::to_string(samples.Trajectories) + " trajectories.\n";
  text += notes;
  text +=
      "# atoms: sputtered atoms in the bin; per_impact: their mean number per trajectory,"
      " per_impact_error its standard error s/sqrt(N); density: per_impact per unit of the"
      " bin's measure (" +
      std::string(shape.DensityUnit) + "), with its error.\n";
  text += "# below the first bin: " + std::to_string(bins.Below) +
          " atoms; at or beyond the last: " + std::to_string(bins.Above) + " atoms.\n";
  text += "low,high,atoms,per_impact,per_impact_error,density,density_error\n";
  text += std::string(shape.Unit) + "," + shape.Unit + ",-,-,-," + shape.DensityUnit + "," +
          shape.DensityUnit + "\n";
  for (std::size_t b = 0; b + 1 < bins.Edges.size(); ++b) {
    const double low = bins.Edges[b], high = bins.Edges[b + 1];
    const double sum = static_cast<double>(bins.Atoms[b]);
    const double mean = n > 0 ? sum / n : 0;
    // s² = (N Σc² - (Σc)²) / (N (N - 1)), its numerator a whole number.
    const double numerator = n * static_cast<double>(bins.Squares[b]) - sum * sum;
    // Example: N = 4 trajectories with counts 2, 0, 0, 0 give sum 2 and squares 4, so the
    // numerator is 4·4 − 2² = 12, s² = 12 / (4·3) = 1 and the error 1/√4 = 0.5, beside a mean of
    // 0.5. One trajectory has no spread to estimate and would divide by zero, so it gets 0.
    const double error = n > 1 ? std::sqrt(numerator / (n * (n - 1))) / std::sqrt(n) : 0;
    const double measure = shape.Measure(low, high);
    AppendNumber(text, low);
    text += ',';
    AppendNumber(text, high);
    text += ',';
    AppendNumber(text, static_cast<long>(bins.Atoms[b]));
    for (double value : {mean, error, mean / measure, error / measure}) {
      text += ',';
      AppendNumber(text, value);
    }
    text += '\n';
  }
  return text;
}

double Width(double low, double high) { return high - low; }

// Solid angle of the polar band [low, high) in degrees.
double SolidAngle(double low, double high) {
  // The bands from 0 to 90 degrees add up to the hemisphere, 2π(1 − 0) = 2π sr.
  const double toRadians = std::numbers::pi / 180;
  return 2 * std::numbers::pi * (std::cos(low * toRadians) - std::cos(high * toRadians));
}

// Returns bins + 1 edges. Each is computed from its index rather than by adding step repeatedly,
// so rounding errors do not pile up.
std::vector<double> Evenly(double from, double step, std::size_t bins) {
  std::vector<double> edges;
  for (std::size_t k = 0; k <= bins; ++k) edges.push_back(from + step * static_cast<double>(k));
  return edges;
}

constexpr int EnergyBinsPerDecade = 10;
// Å and layers: far beyond any target (the partner tables hold 65535 atoms), and few
// enough bins to count.
constexpr double DeepestDepth = 1e5;
constexpr int LowestLayer = 1000000;
constexpr int EnergyDecades = 4;    // 0.1 to 1000 eV
constexpr double PolarStep = 5;     // degree
constexpr double AzimuthStep = 10;  // degree
constexpr double DepthStep = 0.5;   // Å

}  // namespace

bool ReadSputteredSamples(const std::string& resultsFile, const std::string& emittedFile,
                          bool refracted, SputteredSamples& samples, std::string& error) {
  // Drops what an earlier call left. A failure further on can leave samples partly filled, so they
  // count only when true is returned.
  samples = SputteredSamples{};
  samples.Refracted = refracted;
  Table results, emitted;
  if (!ReadTable(resultsFile, results, error) || !ReadTable(emittedFile, emitted, error)) {
    return false;
  }
  std::vector<std::size_t> r, e;
  // Keyed by trajectory: the 16-bit run numbers wrap in a large campaign.
  std::vector<std::string_view> wantedResults = {"simulation", "trajectory", "sputtered"};
  // The order matters: e[0] to e[7] are used by position below, and the error messages take the
  // column name from the same index.
  std::vector<std::string_view> wantedEmitted = {
      "simulation",
      "trajectory",
      "sputtered",
      refracted ? "refracted_energy" : "energy_before_barrier",
      refracted ? "refracted_polar" : "polar_before_barrier",
      "azimuth",
      "depth",
      "layer"};
  if (!FindColumns(results, wantedResults, r, resultsFile, error) ||
      !FindColumns(emitted, wantedEmitted, e, emittedFile, error)) {
    return false;
  }
  struct Trajectory {
    long Simulation = 0, TrajectoryNumber = 0, Sputtered = 0;
  };
  std::vector<Trajectory> trajectories;
  std::vector<std::string_view> fields;
  for (std::size_t k = 0; k < results.Rows.size(); ++k) {
    if (!RowFields(results, k, fields, resultsFile, error)) return false;
    Trajectory t;
    const bool read[] = {Number(fields[r[0]], t.Simulation),
                         Number(fields[r[1]], t.TrajectoryNumber),
                         Number(fields[r[2]], t.Sputtered)};
    for (std::size_t c = 0; c < wantedResults.size(); ++c) {
      if (!read[c]) {
        error = BadField(resultsFile, results.RowLines[k], wantedResults[c]);
        return false;
      }
    }
    trajectories.push_back(t);
  }
  samples.Trajectories = trajectories.size();

  std::vector<long> found(trajectories.size(), 0);
  // Moves forward only, so one pass matches both tables and the atoms of a trajectory end up next
  // to each other. It stays put after a match, because the next row may belong to the same
  // trajectory.
  std::size_t at = 0;
  for (std::size_t k = 0; k < emitted.Rows.size(); ++k) {
    if (!RowFields(emitted, k, fields, emittedFile, error)) return false;
    long simulation = 0, trajectory = 0, sputtered = 0;
    SputteredSample atom;
    const bool read[] = {Number(fields[e[0]], simulation), Number(fields[e[1]], trajectory),
                         Number(fields[e[2]], sputtered)};
    for (std::size_t c = 0; c < 3; ++c) {
      if (!read[c]) {
        error = BadField(emittedFile, emitted.RowLines[k], wantedEmitted[c]);
        return false;
      }
    }
    // Rows come in the order of the trajectories.
    while (at < trajectories.size() && (trajectories[at].Simulation != simulation ||
                                        trajectories[at].TrajectoryNumber != trajectory)) {
      ++at;
    }
    if (at == trajectories.size()) {
      error = emittedFile + ": line " + std::to_string(emitted.RowLines[k]) +
              " belongs to no trajectory of " + resultsFile + " in order";
      return false;
    }
    // An atom that was not sputtered still had to match a trajectory above, but it is not counted
    // and its other fields are not read.
    if (sputtered == 0) continue;
    ++found[at];
    // The row index, not the trajectory number, so that equal numbers in different simulations
    // stay apart.
    atom.Trajectory = at;
    // A planar barrier that holds the atom back leaves the refracted fields empty.
    atom.Passes = !(refracted && fields[e[3]].empty());
    // For an atom held back, energy and polar angle are neither read nor range-checked and keep
    // their 0; Passes keeps that 0 out of the histograms.
    const bool values[] = {!atom.Passes || Number(fields[e[3]], atom.Energy),
                           !atom.Passes || Number(fields[e[4]], atom.Polar),
                           Number(fields[e[5]], atom.Azimuth), Number(fields[e[6]], atom.Depth),
                           Number(fields[e[7]], atom.Layer)};
    // Within what a target can give, so that the bins stay few and their numbers whole.
    const bool inRange[] = {
        !atom.Passes || atom.Energy >= 0, !atom.Passes || (atom.Polar >= 0 && atom.Polar <= 180),
        atom.Azimuth >= -360 && atom.Azimuth <= 360, atom.Depth >= 0 && atom.Depth <= DeepestDepth,
        atom.Layer >= 1 && atom.Layer <= LowestLayer};
    // These five fields start at the fourth wanted column, hence c + 3 for the name.
    for (std::size_t c = 0; c < 5; ++c) {
      if (!values[c] || !inRange[c]) {
        error = BadField(emittedFile, emitted.RowLines[k], wantedEmitted[c + 3]);
        return false;
      }
    }
    samples.Atoms.push_back(atom);
  }
  // Catches a truncated or mismatched emitted table, including a trajectory whose rows are missing
  // altogether, for which found is still 0.
  for (std::size_t k = 0; k < trajectories.size(); ++k) {
    if (found[k] == trajectories[k].Sputtered) continue;
    error = emittedFile + " holds " + std::to_string(found[k]) + " sputtered atoms of trajectory " +
            std::to_string(trajectories[k].TrajectoryNumber) + ", but " + resultsFile + " counts " +
            std::to_string(trajectories[k].Sputtered);
    return false;
  }
  return true;
}

std::vector<HistogramFile> Histograms(const SputteredSamples& samples) {
  const std::string which =
      samples.Refracted
          ? "after a planar surface barrier (refracted_energy, refracted_polar)"
          : "before the surface barrier (energy_before_barrier, polar_before_barrier)";
  // The deepest origin and the lowest layer set how many bins those two histograms need. Atoms
  // held back count here too, since depth and layer do not depend on the barrier.
  long heldBack = 0;
  double deepest = 0;
  int lowestLayer = 1;
  for (const SputteredSample& atom : samples.Atoms) {
    heldBack += !atom.Passes;
    deepest = std::max(deepest, atom.Depth);
    lowestLayer = std::max(lowestLayer, atom.Layer);
  }
  const std::string barrierNote =
      "# energy and polar angle " + which + "." +
      (samples.Refracted
           ? " Held back by the barrier, and left out: " + std::to_string(heldBack) + " atoms."
           : std::string()) +
      "\n";
  // Gives Fill a reader for one member that skips atoms held back. They then count neither in a
  // bin nor as below or above; barrierNote reports their number instead.
  auto passing = [](double SputteredSample::*member) {
    return [member](const SputteredSample& atom, double& x) {
      x = atom.*member;
      return atom.Passes;
    };
  };
  auto always = [](double SputteredSample::*member) {
    return [member](const SputteredSample& atom, double& x) {
      x = atom.*member;
      return true;
    };
  };

  std::vector<HistogramFile> files;
  auto add = [&](const Shape& shape, std::vector<double> edges,
                 const std::function<bool(const SputteredSample&, double&)>& value,
                 const std::string& notes) {
    Bins bins;
    bins.Edges = std::move(edges);
    Fill(bins, samples, value);
    files.push_back({shape.Name, Csv(shape, bins, samples, notes)});
  };

  // 41 edges for 40 bins: k = 0 gives 10^-1 = 0.1 eV, k = 10 gives 1 eV and k = 40 gives 10^3 =
  // 1000 eV.
  std::vector<double> energyEdges;
  for (int k = 0; k <= EnergyBinsPerDecade * EnergyDecades; ++k) {
    energyEdges.push_back(
        std::pow(10.0, static_cast<double>(k - EnergyBinsPerDecade) / EnergyBinsPerDecade));
  }
  add({"energy", "kinetic energy (10 bins per decade)", "eV", "1/eV", Width}, energyEdges,
      passing(&SputteredSample::Energy), barrierNote);
  // 18 bins of 5 degrees. An angle of exactly 90 or more lies past the last edge and is counted as
  // above.
  add({"polar", "polar angle from the outward normal", "degree", "1/sr", SolidAngle},
      Evenly(0, PolarStep, static_cast<std::size_t>(90 / PolarStep)),
      passing(&SputteredSample::Polar),
      barrierNote + "# density: per steradian, the bin's solid angle 2 pi (cos low - cos high).\n");
  add({"azimuth", "azimuth of the motion, from +x towards +y", "degree", "1/degree", Width},
      Evenly(0, AzimuthStep, static_cast<std::size_t>(360 / AzimuthStep)),
      always(&SputteredSample::Azimuth), "");
  // The extra bin is needed because bins exclude their upper edge: a deepest atom at 1.0 Å gives
  // floor(2) + 1 = 3 bins up to 1.5 Å and falls in [1.0, 1.5). Without atoms one bin remains.
  const std::size_t depthBins =
      std::max<std::size_t>(1, static_cast<std::size_t>(std::floor(deepest / DepthStep)) + 1);
  add({"depth", "depth of origin below the highest atom of the initial lattice", "Å", "1/Å", Width},
      Evenly(0, DepthStep, depthBins), always(&SputteredSample::Depth), "");
  // Layers as bins [k - 1/2, k + 1/2): one per layer, a width of one.
  std::vector<double> layerEdges;
  // A lowest layer of 3 gives the edges 0.5, 1.5, 2.5 and 3.5, so three bins with the whole
  // numbers in their middles, away from rounding at the edges.
  for (int k = 1; k <= lowestLayer + 1; ++k) layerEdges.push_back(k - 0.5);
  // Layer is an int, which the readers for double members cannot take, so it has its own.
  add(
      {"layer", "layer of origin (1 at the top)", "layer", "1/layer", Width}, layerEdges,
      [](const SputteredSample& atom, double& x) {
        x = atom.Layer;
        return true;
      },
      "# low, high: the layer number less and plus 1/2.\n");
  return files;
}

}  // namespace zanth::results
