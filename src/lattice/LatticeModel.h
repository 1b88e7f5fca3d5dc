// The interaction of one element as a model file gives it: the many-body potential its
// line 19 chooses ("STYLE FILE", STYLE eam, eam/alloy or eam/fs, FILE relative to the
// model file's folder), else its pair forms between target atoms with the analysis'
// conventions: its forms at the joins, and each pair beyond the cut-off keeping V(rc).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/InputProblem.h"
#include "inputs/ManyBodyChoice.h"
#include "lattice/Crystal.h"
#include "lattice/CrystalModel.h"
#include "potentials/EamPotential.h"

namespace zanth::lattice {

// The choice of the model file's line 19 (inputs/ManyBodyChoice.h), nullopt when the line
// chooses none (absent, or a note); a line whose first word begins with "eam" but names no
// style, or that names no file, is a problem of the model file's line 19.
std::optional<ManyBodyChoice> ReadManyBodyChoice(const std::string& modelFile,
                                                 std::optional<InputProblem>& problem);

struct LatticeModel {
  std::unique_ptr<EamPotential> Eam;  // the tables an embedded-atom model evaluates
  std::unique_ptr<CrystalModel> Model;
  std::string Description;             // for the report: which potential, which cut-off
  std::optional<Lattice> FileLattice;  // the lattice an EAM file gives the element
};

struct LatticeModelRequest {
  std::string ModelFile;
  int AtomicNumber = 0;
  std::optional<double> Cutoff;  // Å: a pair model's, which the model file does not hold
  std::optional<double> Mass;    // amu: a pair model file is read for this target mass
};

// The model, or the problem: a file that cannot be read, an EAM file without the element,
// a pair model without a cut-off.
std::optional<LatticeModel> LoadLatticeModel(const LatticeModelRequest& request,
                                             std::string& problem);

}  // namespace zanth::lattice
