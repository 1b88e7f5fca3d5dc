// The target file under arbitrary bytes, read as zanth-impacts reads it; a target that
// reads gives its surface cell or a reason, and impact points within the cell.
#include <cmath>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/SurfaceCell.h"
#include "impacts/ImpactPoints.h"
#include "support/ParticleElements.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string file = zanth::fuzz::WriteScratchFile("target.trg", data, size);
  std::vector<zanth::support::TargetAtom> atoms;
  std::string error;
  if (!zanth::support::ReadTargetAtoms(file, atoms, error)) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  zanth::SurfaceCell cell;
  if (!zanth::FindSurfaceCell(atoms, cell, error)) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  FUZZ_CHECK(cell.Area() > 0 && std::isfinite(cell.Area()));
  FUZZ_CHECK(cell.TopLayerAtoms >= 1);
  for (const auto& points :
       {zanth::impacts::UniformPoints(cell, 7, 1), zanth::impacts::StratifiedPoints(cell, 7, 1)}) {
    FUZZ_CHECK(points.size() == 7);
    for (const auto& p : points) FUZZ_CHECK(std::isfinite(p.X) && std::isfinite(p.Y));
  }
  return 0;
}
