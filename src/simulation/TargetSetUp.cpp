#include "simulation/TargetSetUp.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/Constants.h"
#include "engine/TargetPreparation.h"
#include "inputs/InputProblems.h"
#include "inputs/ManyBodyChoice.h"
#include "inputs/ModelFile.h"
#include "inputs/TargetFile.h"
#include "simulation/PeriodicSides.h"

namespace zanth {

namespace c = constants;

void ComputeTargetBox(ParticleArrays& p) {
  TargetBox& box = p.Box;
  box.XMax = box.XMin = p.PosX[1];
  box.YMax = box.YMin = p.PosY[1];
  box.ZMax = box.ZMin = p.PosZ[1];
  for (int32_t j = 0; j <= p.AtomCount; ++j) {
    if (p.PosX[j] > box.XMax)
      box.XMax = p.PosX[j];
    else if (p.PosX[j] < box.XMin)
      box.XMin = p.PosX[j];
    if (p.PosY[j] > box.YMax)
      box.YMax = p.PosY[j];
    else if (p.PosY[j] < box.YMin)
      box.YMin = p.PosY[j];
    if (p.PosZ[j] > box.ZMax)
      box.ZMax = p.PosZ[j];
    else if (p.PosZ[j] < box.ZMin)
      box.ZMin = p.PosZ[j];
  }
  box.ZMax += c::TargetBoxMarginAbove;
  box.ZMin -= c::TargetBoxMarginBelow;
  box.XMax += c::TargetBoxMarginXY;
  box.XMin -= c::TargetBoxMarginXY;
  box.YMax += c::TargetBoxMarginXY;
  box.YMin -= c::TargetBoxMarginXY;
  box.LaterallyUnbounded = p.Period.Periodic();
}

namespace {

// The interaction's types of the target atoms: a many-body potential refuses a target
// with an element its file lacks.
bool TakeTargetTypes(SimulationState& state) {
  Interaction* interaction = state.Model.ManyBody.get();
  if (interaction == nullptr) return true;
  const int32_t missing = interaction->TakeTargetAtoms(state, state.AtomCount);
  if (missing == 0) return true;
  const std::string reason = "the potential file has no element of atomic number " +
                             std::to_string(missing) + ", which the target holds";
  SendLog(state, ": Potential file lacks element Z=" + std::to_string(missing));
  state.Host.ShowError("Error in " + state.Files.ModelFile + " at line " +
                       std::to_string(ManyBodyLine) + ": " + reason + ".");
  ReportInputProblem(state, state.Files.ModelFile, ManyBodyLine, reason);
  return false;
}

}  // namespace

bool PrepareAtAtomOne(SimulationState& state) {
  PlaceProjectile(state);
  return ReadModelFile(state, state.Files.ModelFile);
}

bool SetUpTarget(SimulationState& state) {
  TargetFileReader reader(state);
  double atom1Z = 0;  // Å, atom 1's z once displaced: the top of the surface layer
  // Periodic sides take the lattice as the file places it, before the displacements.
  std::vector<TargetSite> asRead;
  if (state.Boundaries.PeriodicSides) asRead.reserve(static_cast<std::size_t>(state.AtomCount));
  for (int32_t i = 1; i <= state.AtomCount; ++i) {
    const std::optional<TargetAtom> atom = reader.Next();
    if (!atom) return false;
    if (state.Boundaries.PeriodicSides)
      asRead.push_back({atom->X, atom->Y, atom->Z, atom->AtomType});
    state.PosX[i] = atom->X;
    state.PosY[i] = atom->Y;
    state.PosZ[i] = atom->Z;
    state.AtomType[i] = atom->AtomType;
    state.Mass[i] = atom->Mass;
    // Between atom 1 and atom 2, where it always ran: the projectile starts from atom 1
    // as read, the model's mass check and screening lengths take atom 1's type and mass
    // and the projectile's type, and every thermal displacement, atom 1's first, takes
    // the model's static-lattice switch and mean-square displacements. There its log
    // lines and boxes fall after the target's name and before anything said of atom 2,
    // and a model file that fails stops the reading before atom 2.
    if (i == 1) {
      if (!PrepareAtAtomOne(state)) {
        reader.Close();
        return false;
      }
      atom1Z = state.PosZ[1];
    }
    if (state.StaticLattice == 0) {
      ApplyThermalDisplacement(state, i, atom1Z);
      if (i == 1) atom1Z = state.PosZ[1];
    }
    state.PosX[i] *= c::MetresPerAngstrom;
    state.PosY[i] *= c::MetresPerAngstrom;
    state.PosZ[i] *= c::MetresPerAngstrom;
    state.Mass[i] *= c::KilogramsPerAmu;
  }
  reader.Close();
  if (!TakeTargetTypes(state)) return false;
  if (!SetUpPeriodicSides(state, asRead)) return false;
  state.Program.Graph.Period = state.Period;
  ComputeTargetBox(state);
  return true;
}

}  // namespace zanth
