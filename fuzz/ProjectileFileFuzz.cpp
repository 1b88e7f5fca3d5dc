// The projectile file under arbitrary bytes, followed as the driver follows it: the
// parameter summary, then the projectile placed and launched.
#include <cmath>

#include "FuzzSupport.h"
#include "ReaderSession.h"
#include "engine/Constants.h"
#include "engine/TargetPreparation.h"
#include "inputs/ParameterSummary.h"
#include "inputs/ProjectileFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  namespace c = zanth::constants;
  zanth::fuzz::ReaderSession session;
  zanth::SimulationState& s = session.state;
  const bool failed =
      zanth::ReadProjectileFile(s, zanth::fuzz::WriteScratchFile("input.prj", data, size));
  zanth::fuzz::CheckLogLines(session.host);
  if (failed) return 0;
  FUZZ_CHECK(std::isfinite(s.ProjectileEnergy) && s.ProjectileEnergy > 0);
  FUZZ_CHECK(s.ProjectileZ >= c::MinTargetZ && s.ProjectileZ <= c::MaxTargetZ);
  FUZZ_CHECK(std::isfinite(s.ProjectileMass) && s.ProjectileMass > 0);

  // Normal incidence on one copper atom at the origin (Å, as read), as a valid run
  // file and target would set them.
  s.IncidenceTheta = 90 * 2 * c::PiOfDegrees / 360;
  s.SamplingMode = 3;
  s.SamplingPeriod = 10;
  s.InitialTimeStep = 1e-16;
  s.TerminationTime = 500e-15;
  s.Model.CutoffRadius = 5e-10;
  s.MaxPartners = 100;
  s.AtomCount = 1;
  s.BatchMode = true;
  FUZZ_CHECK(!zanth::ShowParameterSummary(s));
  zanth::AllocateParticleArrays(s, 1);
  zanth::AllocateMassAndType(s, 1);
  s.AtomType[1] = 29;
  s.Mass[1] = 63.546;
  zanth::PlaceProjectile(s);
  zanth::LaunchProjectile(s, 1, s.ProjectileEnergy);
  // The mass in kg must stay positive for the launch speed.
  FUZZ_CHECK(s.Mass[0] > 0);
  FUZZ_CHECK(std::isfinite(s.VelX[0]) && std::isfinite(s.VelY[0]) && std::isfinite(s.VelZ[0]));
  zanth::fuzz::CheckLogLines(session.host);
  return 0;
}
