// The run file under arbitrary bytes, followed as the driver follows it: the parameter
// summary, then the projectile placed and launched with the run's angles.
#include <cmath>
#include <numbers>

#include "FuzzSupport.h"
#include "ReaderSession.h"
#include "engine/Constants.h"
#include "engine/TargetPreparation.h"
#include "inputs/ParameterSummary.h"
#include "inputs/RunFile.h"

namespace {

namespace c = zanth::constants;

// What the partner tables, the trajectory loop and the launch rely on once the run
// file has been accepted.
void CheckAccepted(const zanth::SimulationState& s) {
  FUZZ_CHECK(s.SamplingMode <= 3);
  FUZZ_CHECK(s.OutputSelector != nullptr);
  FUZZ_CHECK(s.MaxPartners >= 1 && s.MaxPartners <= c::MaxPartnersAllowed);
  FUZZ_CHECK(s.PartnerRefreshInterval >= 0 &&
             s.PartnerRefreshInterval <= c::MaxPartnerRefreshInterval);
  FUZZ_CHECK(std::isfinite(s.InitialTimeStep) && s.InitialTimeStep > 0);
  FUZZ_CHECK(std::isfinite(s.TerminationTime) && s.TerminationTime > 0);
  FUZZ_CHECK(s.IncidenceTheta > 0 && s.IncidenceTheta < std::numbers::pi);
  FUZZ_CHECK(std::isfinite(s.IncidencePhi));
  FUZZ_CHECK(std::isfinite(s.Model.CutoffRadius));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  zanth::fuzz::ReaderSession session;
  zanth::SimulationState& s = session.state;
  const bool failed = zanth::ReadRunFile(s, zanth::fuzz::WriteScratchFile("input.run", data, size));
  zanth::fuzz::CheckLogLines(session.host);
  if (failed) return 0;
  CheckAccepted(s);

  // A 1 keV argon projectile over one copper atom at the origin (Å, as read).
  s.ProjectileEnergy = 1;
  s.ProjectileZ = 18;
  s.ProjectileMass = 39.948;
  s.ProjectileName = "Ar";
  s.AtomCount = 1;
  FUZZ_CHECK(!zanth::ShowParameterSummary(s));  // the host answers Yes
  zanth::AllocateParticleArrays(s, 1);
  zanth::AllocateMassAndType(s, 1);
  s.AtomType[1] = 29;
  s.Mass[1] = 63.546;
  zanth::PlaceProjectile(s);
  zanth::LaunchProjectile(s, 1, s.ProjectileEnergy);
  FUZZ_CHECK(std::isfinite(s.PosX[0]) && std::isfinite(s.PosY[0]) && std::isfinite(s.PosZ[0]));
  FUZZ_CHECK(std::isfinite(s.VelX[0]) && std::isfinite(s.VelY[0]) && std::isfinite(s.VelZ[0]));
  zanth::fuzz::CheckLogLines(session.host);
  return 0;
}
