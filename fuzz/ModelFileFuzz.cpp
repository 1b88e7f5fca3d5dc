// The model file under arbitrary bytes, read for two impact points as the target
// reader reads it (argon on copper, 5 Å cut-off). An accepted model must give finite
// forces at every distance the trajectory can meet.
#include <cmath>

#include "FuzzSupport.h"
#include "ReaderSession.h"
#include "inputs/ModelFile.h"
#include "potentials/PairForce.h"

namespace {

constexpr uint16_t Argon = 18;
constexpr uint16_t Copper = 29;

void CheckAccepted(const zanth::SimulationState& s) {
  const zanth::PotentialModel& m = s.Model;
  FUZZ_CHECK(std::isfinite(m.a01) && m.a01 > 0);
  FUZZ_CHECK(std::isfinite(m.a11) && m.a11 > 0);
  for (std::size_t k = 0; k < m.Beta01.size(); ++k) {
    FUZZ_CHECK(std::isfinite(m.Beta01[k]) && std::isfinite(m.Beta11[k]));
  }
  FUZZ_CHECK(std::isfinite(s.SurfaceBindingEnergy) && std::isfinite(s.TerminationEnergy));
  if (s.StaticLattice == 0) {
    // Variances of the thermal displacements.
    FUZZ_CHECK(s.MsdBulk >= 0 && std::isfinite(s.MsdBulk));
    FUZZ_CHECK(s.MsdSurfaceNormal >= 0 && std::isfinite(s.MsdSurfaceNormal));
    FUZZ_CHECK(s.MsdSurfaceParallel >= 0 && std::isfinite(s.MsdSurfaceParallel));
  }
  // From deep inside a collision (0.01 Å) to beyond the cut-off, in steps of 0.01 Å.
  for (int step = 1; step <= 1000; ++step) {
    const double r = step * 1e-12;
    FUZZ_CHECK(std::isfinite(
        zanth::PairForceOverR(m, zanth::PairClass::ProjectileTarget, Argon, Copper, r)));
    FUZZ_CHECK(
        std::isfinite(zanth::PairForceOverR(m, zanth::PairClass::TargetTarget, Copper, Copper, r)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  zanth::fuzz::ReaderSession session;
  zanth::SimulationState& s = session.state;
  zanth::AllocateParticleArrays(s, 1);
  zanth::AllocateMassAndType(s, 1);
  s.Model.CutoffRadius = 5e-10;
  const std::string name = zanth::fuzz::WriteScratchFile("input.mdl", data, size);
  // The first impact point obtains the Morse table, the second fills it again.
  for (uint16_t run = 1; run <= 2; ++run) {
    s.RunCount = run;
    s.AtomType[0] = Argon;
    s.AtomType[1] = Copper;
    s.Mass[1] = 63.546;  // amu, as read
    const bool accepted = zanth::ReadModelFile(s, name);
    zanth::fuzz::CheckLogLines(session.host);
    if (!accepted) break;
    CheckAccepted(s);
  }
  zanth::ReleasePartnerArrays(s);
  zanth::ReleaseMassAndType(s);
  zanth::ReleaseParticleArrays(s);
  return 0;
}
