// A small, fast input set for end-to-end runs: 100 eV argon on an 18-atom Cu(100)
// slab, 100 fs per trajectory, sampled every 10 steps.
#pragma once

#include <string>
#include <vector>

#include "TempDir.h"

namespace zanth::testing {

struct InputSet {
  std::string projectile = "ar.prj", target = "cu.trg", model = "cu.mdl", run = "short.run",
              impact = "points.imp", initial = "ini.znt", dynamical = "dyn.znt";

  // The arguments of zanth-run, all seven names, relative to the work directory.
  std::vector<std::string> Args() const;
  // STATS.TXT's two lines of file names, CR LF after each.
  std::string StatsNames() const;
};

// Two layers of 3 x 3 copper atoms; line 1 names the target `name`.
std::string CopperSlab(int layers = 2, const std::string& name = "Cu(100) slab");
std::string CopperModel();
std::string ShortRun();
// One impact point per line, spread over the surface cell.
std::string ImpactPoints(int count);

// Writes the five input files of `set` into `dir`, with `impacts` impact points.
void WriteInputSet(const TempDir& dir, const InputSet& set, int impacts = 2);

// Line 4 of a STATS.TXT record for theta 90 and phi 0.
inline const std::string StatsAngles = "\xE9 = 90.00\xF8; \xED = 0.00\xF8\r\n";

}  // namespace zanth::testing
