// The impact-point file under arbitrary bytes, read line by line as the driver reads
// it, each point placing the projectile over one copper atom.
#include <cmath>

#include "FuzzSupport.h"
#include "ReaderSession.h"
#include "engine/Constants.h"
#include "engine/TargetPreparation.h"
#include "inputs/ProjectileFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  namespace c = zanth::constants;
  zanth::fuzz::ReaderSession session;
  zanth::SimulationState& s = session.state;
  s.ProjectileZ = 18;
  s.ProjectileMass = 39.948;
  s.IncidenceTheta = 45 * 2 * c::PiOfDegrees / 360;
  s.IncidencePhi = 30 * 2 * c::PiOfDegrees / 360;
  zanth::AllocateParticleArrays(s, 1);
  zanth::AllocateMassAndType(s, 1);

  zanth::TextFileReader impacts;
  impacts.OpenForReading(zanth::fuzz::WriteScratchFile("input.imp", data, size));
  FUZZ_CHECK(impacts.TakeStatus() == 0);
  std::size_t points = 0;
  for (;;) {
    // Every point takes at least one byte unless the file has ended.
    FUZZ_CHECK(++points <= size + 1);
    if (zanth::ReadImpactPoint(s, impacts) != 0) break;
    FUZZ_CHECK(std::isfinite(s.ImpactX) && std::isfinite(s.ImpactY));
    zanth::PlaceProjectile(s);
    FUZZ_CHECK(std::isfinite(s.PosX[0]) && std::isfinite(s.PosY[0]));
    if (impacts.AtEnd()) break;
  }
  impacts.CloseInput();
  return 0;
}
