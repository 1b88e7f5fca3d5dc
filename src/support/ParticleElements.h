// The species of each particle of a record file: from the atomic numbers of the
// target and projectile files when they are named, otherwise from the record's mass.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/SurfaceCell.h"

namespace zanth::support {

// One line of a target file as read: position in Å and atomic number.
using TargetAtom = TargetSite;

// The target file's atoms, line by line (element 0 is line 1), read as a simulation
// reads them: x, y, z, Z and mass on each line, at most 8190 lines. False with an error
// text when the file cannot be read or a line is not of that form.
bool ReadTargetAtoms(const std::string& fileName, std::vector<TargetAtom>& atoms,
                     std::string& error);

// Their atomic numbers alone.
bool ReadTargetAtomicNumbers(const std::string& fileName, std::vector<int>& atomicNumbers,
                             std::string& error);

// The projectile file's atomic number (its second value). False with an error text
// when the file cannot be read or Z lies outside 1..100.
bool ReadProjectileAtomicNumber(const std::string& fileName, int& atomicNumber, std::string& error);

class SpeciesTable {
 public:
  // Particles 1..n take the target's atomic numbers; particle 0 the projectile's.
  void SetTargetAtomicNumbers(std::vector<int> atomicNumbers);
  void SetProjectileAtomicNumber(int atomicNumber);

  // Element symbol of a particle; massKg (the record's mass) decides for a particle
  // that no named file covers, through the nearest standard atomic mass.
  const char* Symbol(uint16_t index, double massKg) const;

 private:
  std::vector<int> target_;  // element i - 1 is particle i
  int projectile_ = 0;       // 0: not known
};

}  // namespace zanth::support
