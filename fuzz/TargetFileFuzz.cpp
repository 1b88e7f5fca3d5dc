// The target file under arbitrary bytes, counted once and read for two impact points
// as the driver does, with a valid copper model (argon at normal incidence).
#include <cmath>

#include "ExampleInputs.h"
#include "FuzzSupport.h"
#include "ReaderSession.h"
#include "engine/Constants.h"
#include "inputs/TargetFile.h"
#include "simulation/TargetSetUp.h"

namespace {

namespace c = zanth::constants;

// The box's margins vanish in rounding far from the origin (beyond about 1e15 Å), so
// containment is tested with its edges included.
bool Inside(double v, double low, double high) { return v >= low && v <= high; }

void CheckAccepted(const zanth::SimulationState& s) {
  const zanth::TargetBox& b = s.Box;
  for (int32_t j = 0; j <= s.AtomCount; ++j) {
    FUZZ_CHECK(std::isfinite(s.PosX[j]) && std::isfinite(s.PosY[j]) && std::isfinite(s.PosZ[j]));
    FUZZ_CHECK(s.Mass[j] > 0 && std::isfinite(s.Mass[j]));
    FUZZ_CHECK(s.AtomType[j] >= c::MinTargetZ && s.AtomType[j] <= c::MaxTargetZ);
    FUZZ_CHECK(Inside(s.PosX[j], b.XMin, b.XMax) && Inside(s.PosY[j], b.YMin, b.YMax) &&
               Inside(s.PosZ[j], b.ZMin, b.ZMax));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  zanth::fuzz::ReaderSession session;
  zanth::SimulationState& s = session.state;
  s.Files.TargetFile = zanth::fuzz::WriteScratchFile("input.trg", data, size);
  s.Files.ModelFile = zanth::fuzz::WriteScratchFile("copper.mdl", zanth::fuzz::CopperModel);
  s.ProjectileZ = 18;
  s.ProjectileMass = 39.948;
  s.IncidenceTheta = 90 * 2 * c::PiOfDegrees / 360;
  s.Model.CutoffRadius = 5e-10;

  const int32_t n = zanth::CountTargetLines(s, s.Files.TargetFile);
  FUZZ_CHECK(n >= 0 && n <= c::MaxTargetAtoms);
  if (n >= 1) {
    zanth::AllocateParticleArrays(s, n);
    zanth::AllocateMassAndType(s, n);
    for (uint16_t run = 1; run <= 2; ++run) {
      s.RunCount = run;
      const bool accepted = zanth::SetUpTarget(s);
      zanth::fuzz::CheckLogLines(session.host);
      if (!accepted) break;
      CheckAccepted(s);
    }
    zanth::ReleaseMassAndType(s);
    zanth::ReleaseParticleArrays(s);
  }
  return 0;
}
