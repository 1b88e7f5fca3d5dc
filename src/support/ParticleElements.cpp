/*
 * Turns the input files of a run into atomic numbers and those into element symbols. The reading
 * functions report a failure as false plus an error text. A caller passes the numbers to
 * SpeciesTable, whose Symbol looks a particle up by its index and falls back on its mass.
 */
#include "support/ParticleElements.h"

#include <utility>

#include "engine/Constants.h"
#include "engine/DeviceFiles.h"
#include "inputs/Elements.h"
#include "inputs/TargetFile.h"
#include "inputs/TextFileReader.h"

namespace zanth::support {

namespace {

// The reader's status after an open is the system's error number of a failed open
// (ENODEV for a device it refused).
bool OpenInput(TextFileReader& reader, const std::string& fileName, std::string& error) {
  reader.OpenForReading(fileName);
  const int status = reader.TakeStatus();
  if (status == 0) return true;
  error = "Cannot read " + fileName + ": " + ReadErrorText(status);
  return false;
}

bool IsAtomicNumber(int z) { return z >= 1 && z <= HighestAtomicNumber; }

}  // namespace

bool ReadTargetAtoms(const std::string& fileName, std::vector<TargetAtom>& atoms,
                     std::string& error) {
  return ReadTargetSites(fileName, atoms, error);
}

bool ReadTargetAtomicNumbers(const std::string& fileName, std::vector<int>& atomicNumbers,
                             std::string& error) {
  std::vector<TargetAtom> atoms;
  // Cleared before the read, so after a failure the caller holds an empty list and no numbers of
  // an earlier file.
  atomicNumbers.clear();
  if (!ReadTargetAtoms(fileName, atoms, error)) return false;
  for (const TargetAtom& atom : atoms) atomicNumbers.push_back(atom.AtomicNumber);
  return true;
}

bool ReadProjectileAtomicNumber(const std::string& fileName, int& atomicNumber,
                                std::string& error) {
  TextFileReader reader;
  if (!OpenInput(reader, fileName, error)) return false;
  // The first value is read only to step over it.
  reader.ReadReal();
  const int z = reader.ReadInteger();
  const bool read = reader.TakeStatus() == 0;
  reader.CloseInput();
  // The caller's atomicNumber is written only after this test, so a failure leaves it as it was.
  if (!read || !IsAtomicNumber(z)) {
    error = "File format error in " + fileName + ": no atomic number in 1..100";
    return false;
  }
  atomicNumber = z;
  return true;
}

void SpeciesTable::SetTargetAtomicNumbers(std::vector<int> atomicNumbers) {
  target_ = std::move(atomicNumbers);
}

void SpeciesTable::SetProjectileAtomicNumber(int atomicNumber) { projectile_ = atomicNumber; }

const char* SpeciesTable::Symbol(uint16_t index, double massKg) const {
  int z = 0;
  if (index == 0) {
    z = projectile_;
  } else if (index <= target_.size()) {
    // With three target atoms, index 3 reads element 2; index 4 fails the size test and keeps z at
    // 0.
    z = target_[index - 1];
  }
  // Zero means that no number is known, so the mass decides, converted from kilograms to atomic
  // mass units.
  if (z == 0) z = NearestElementByMass(massKg / constants::KilogramsPerAmu);
  return ElementSymbol(z);
}

}  // namespace zanth::support
