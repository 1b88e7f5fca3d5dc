// The .TRG file: one atom per line (x, y, z in Å, Z, mass in amu), name on line 1.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/SimulationState.h"
#include "engine/SurfaceCell.h"
#include "inputs/TextFileReader.h"

namespace zanth {

// Number of atoms, 0..8190, also stored in AtomCount; 0 when the file is unusable (its
// box already shown).
int32_t CountTargetLines(SimulationState& state, const std::string& fileName);

// The target file's atoms as the file places them, line by line (element 0 is line 1):
// x, y, z and Z of each line, at most MaxTargetAtoms lines, for a look at the lattice
// before a trajectory reads it. False with an error text when the file cannot be read or
// a line is not of the form x, y, z, Z (1 to 100), mass; it tells the host nothing.
bool ReadTargetSites(const std::string& fileName, std::vector<TargetSite>& sites,
                     std::string& error);

// One atom as read.
struct TargetAtom {
  double X = 0, Y = 0, Z = 0;  // Å
  uint16_t AtomType = 0;       // Z, the low 16 bits of the integer read
  double Mass = 0;             // amu
};

// Reads the target file of state.Files one atom at a time and returns each as read,
// once it is found usable: an atomic number of 1 to 100, a positive mass, no earlier
// atom within MinimumAtomDistance. Line 1's name goes to the log. A line that cannot be
// used gets its box and its reason, and ends the reading. Changes nothing in state but
// its log.
class TargetFileReader {
 public:
  explicit TargetFileReader(SimulationState& state);
  TargetFileReader(const TargetFileReader&) = delete;
  TargetFileReader& operator=(const TargetFileReader&) = delete;

  // The next atom, 1 to AtomCount in turn, or nothing once a line has been refused (the
  // file is closed then).
  std::optional<TargetAtom> Next();
  void Close() { file_.CloseInput(); }

 private:
  // The atoms read so far, as read (Å), ordered by x: the one search for an atom placed
  // on top of an earlier one looks only at the slab of x within MinimumAtomDistance.
  class AtomSites {
   public:
    // The line of an earlier atom closer than MinimumAtomDistance to (x, y, z), or 0.
    int32_t CrowdedBy(double x, double y, double z) const;
    void Add(int32_t line, double x, double y, double z) { byX_.emplace(x, Site{line, y, z}); }

   private:
    struct Site {
      int32_t Line;
      double Y, Z;  // Å
    };
    std::multimap<double, Site> byX_;
  };

  void Refuse(int32_t i, int fileLine, bool readFailed, const std::string& reason);
  std::string EndRefusal(int32_t i, bool lineLeft) const;

  SimulationState& state_;
  TextFileReader file_;
  AtomSites sites_;
  int32_t read_ = 0;  // atoms returned so far
};

}  // namespace zanth
