/*
 * Parses a reference case one line at a time, the first word of each line deciding how the rest is
 * read. Atom lines carry LAMMPS type numbers, which are held back until the potential has been
 * read, since only then can element symbols be matched to its indices. Positions, forces and types
 * stay parallel, one entry per atom in file order.
 */
#include "EamReference.h"

#include <fstream>
#include <sstream>

#include "inputs/EamFileReader.h"

namespace zanth::testing {

const std::vector<std::string>& EamReferenceCases() {
  static const std::vector<std::string> cases = {
      "perfect-fcc-cu", "relaxed-cu100-slab", "thermal-1000k-cu", "cascade-cu",
      "cuni-alloy",     "funcfl-cu-u3",       "alfe-fs",          "nial-fs"};
  return cases;
}

EamReference LoadEamReference(const std::string& name, const std::filesystem::path& folder) {
  EamReference ref;
  std::ifstream in(folder / (name + ".txt"));
  std::vector<std::string> elements;  // LAMMPS type t is elements[t - 1]
  std::vector<int> lammpsTypes;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string key;
    if (!(words >> key) || key[0] == '#') continue;
    if (key == "style") {
      words >> ref.StyleWord;
      // Any word other than the two named here selects Finnis-Sinclair.
      ref.Style = ref.StyleWord == "eam"         ? EamStyle::Funcfl
                  : ref.StyleWord == "eam/alloy" ? EamStyle::Setfl
                                                 : EamStyle::FinnisSinclair;
    } else if (key == "potential") {
      words >> ref.PotentialFile;
    } else if (key == "elements") {
      for (std::string e; words >> e;) elements.push_back(e);
    } else if (key == "energy") {
      words >> ref.Energy;
    } else if (key == "period") {
      words >> ref.PeriodX >> ref.PeriodY;
    } else if (key == "origin") {  // the positions are wrapped: any origin serves
    } else if (key != "atoms") {
      // Any key not matched above starts an atom line and must be a number, or std::stoi throws.
      EamVector x, f;
      words >> x[0] >> x[1] >> x[2] >> f[0] >> f[1] >> f[2];
      lammpsTypes.push_back(std::stoi(key));
      ref.Positions.push_back(x);
      ref.Forces.push_back(f);
    }
  }
  EamFileReading reading = ReadEamFile(LammpsPotentials / ref.PotentialFile, ref.Style);
  ref.Potential = std::move(reading.Potential);
  // Without a potential, Types stays empty while the positions, forces and energy are already
  // filled.
  if (!ref.Potential) return ref;
  for (int t : lammpsTypes) {
    int type = 0;  // a funcfl file's one element, whatever LAMMPS calls it
    for (int e = 0; e < ref.Potential->ElementCount(); ++e) {
      // With elements "Ni Cu" and a potential listing Cu then Ni, LAMMPS type 1 is Ni and becomes
      // index 1.
      if (ref.Potential->Element(e).Symbol == elements[t - 1]) type = e;
    }
    ref.Types.push_back(type);
  }
  return ref;
}

}  // namespace zanth::testing
