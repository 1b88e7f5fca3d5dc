// Distributions of the sputtered atoms of a results and an emitted table: energy (log
// bins from 0.1 to 1000 eV), polar angle (per solid angle), azimuth, depth of origin and
// layer of origin. Each bin holds the atoms counted in it, their mean number per impact
// and its standard error s/√N over the N trajectories of the results table (those that
// sputtered nothing included). They depend on the tables' rows alone, so a merged
// campaign's histograms are the serial run's.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zanth::results {

// One sputtered atom (an emitted row with sputtered 1) and the trajectory it left in.
struct SputteredSample {
  std::size_t Trajectory = 0;  // position of its row in the results table, from 0
  bool Passes = true;          // with a planar barrier: its normal energy exceeds the barrier
  double Energy = 0;           // eV
  double Polar = 0;            // degree
  double Azimuth = 0;          // degree
  double Depth = 0;            // Å
  int Layer = 0;
};

struct SputteredSamples {
  std::size_t Trajectories = 0;
  bool Refracted = false;  // energies and polar angles after a planar barrier
  std::vector<SputteredSample> Atoms;
};

// From the tables' rows: the energy and polar angle before the surface barrier, or with
// refracted those after a planar barrier (atoms it holds back are kept, not passing).
// False with a message when a table cannot be read, lacks a column, or an emitted row
// belongs to no trajectory of the results table in order, or the sputtered rows of a
// trajectory are not as many as its results row counts.
bool ReadSputteredSamples(const std::string& resultsFile, const std::string& emittedFile,
                          bool refracted, SputteredSamples& samples, std::string& error);

struct HistogramFile {
  std::string Name;  // "energy", "polar", "azimuth", "depth", "layer"
  std::string Text;  // the CSV
};

// The five histograms as CSV text: comment lines ("# ") that say what they hold, a line
// of column names and one of units, then a row per bin.
std::vector<HistogramFile> Histograms(const SputteredSamples& samples);

}  // namespace zanth::results
