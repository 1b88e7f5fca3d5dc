/*
 * Builds the input texts for a zanth-run test and writes them under the names held in an InputSet.
 * Args and StatsNames read those same fields at call time, so a test that changes a name after
 * WriteInputSet must still have it lead to the written file.
 */
#include "InputSet.h"

#include <cstdio>

namespace zanth::testing {

std::vector<std::string> InputSet::Args() const {
  return {projectile, target, model, run, impact, initial, dynamical};
}

std::string InputSet::StatsNames() const {
  return projectile + " " + target + " " + model + "\r\n" + run + " " + impact + " " + initial +
         " " + dynamical + "\r\n";
}

std::string CopperSlab(int layers, const std::string& name) {
  constexpr double Spacing = 2.55;         // Å, nearest neighbours in a (100) layer
  constexpr double LayerDistance = 1.805;  // Å
  std::string text;
  for (int layer = 0; layer < layers; ++layer) {
    // Odd layers move half a spacing along both axes, which puts their atoms over the hollows of
    // the layer above.
    const double shift = layer % 2 == 0 ? 0 : Spacing / 2;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        char line[96];
        // Layer 1, i = 2, j = 0 gives "6.375 1.275 -1.805"; negating the integer keeps layer 0 at
        // 0.000, not -0.000.
        std::snprintf(line, sizeof line, "%.3f %.3f %.3f 29 63.546", i * Spacing + shift,
                      j * Spacing + shift, -layer * LayerDistance);
        text += line;
        // No newline exists until the first atom's line is finished, so only that line gets the
        // name.
        if (text.find('\n') == std::string::npos) text += " " + name;
        text += "\r\n";
      }
    }
  }
  return text;
}

std::string CopperModel() {
  return CrLf({"0 a01 kind", "1.0 a01 scale", "0 a11 kind", "1.0 a11 scale", "0 Morse option",
               "0.34 D", "1.36 alpha", "2.87 r0", "1.2 r1", "1.8 r2", "0 static lattice",
               "63.546 mass", "", "", "", "3.5 surface binding energy", "5.0 termination energy",
               "0.007 0.014 0.014"});
}

std::string ShortRun() {
  return CrLf({"3 sampling mode", "10 sampling period", "0 output selection", "90.0 theta",
               "0.0 phi", "1.0E-16 time step", "10 partner refresh", "100 termination time",
               "5.0 cut-off", "100 partners"});
}

std::string ImpactPoints(int count) {
  std::string text;
  for (int k = 0; k < count; ++k) {
    char line[64];
    // 13 and 7 share no factor, so points repeat only after 91; k = 15 gives "0.20 0.10".
    std::snprintf(line, sizeof line, "%.2f %.2f\r\n", 0.1 * (k % 13), 0.1 * (k % 7));
    text += line;
  }
  return text;
}

void WriteInputSet(const TempDir& dir, const InputSet& set, int impacts) {
  dir.Write(set.projectile, "0.1 18 39.948 Ar\r\n");
  dir.Write(set.target, CopperSlab());
  dir.Write(set.model, CopperModel());
  dir.Write(set.run, ShortRun());
  dir.Write(set.impact, ImpactPoints(impacts));
}

}  // namespace zanth::testing
