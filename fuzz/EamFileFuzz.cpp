// A potential file under arbitrary bytes, read as each of the three styles. An accepted
// potential must name real elements and give finite energies, densities and slopes
// wherever a trajectory can ask: densities from 0 to 1e98 (far past any table's end),
// distances from 0.001 Å (or the hundredth of the cut-off) to beyond the cut-off.
#include <algorithm>
#include <cmath>

#include "FuzzSupport.h"
#include "inputs/EamFileReader.h"

namespace {

bool Finite(zanth::EamValueSlope v) { return std::isfinite(v.Value) && std::isfinite(v.Slope); }

void CheckAccepted(const zanth::EamPotential& eam) {
  FUZZ_CHECK(eam.ElementCount() >= 1);
  const double cutoff = eam.Cutoff();
  FUZZ_CHECK(std::isfinite(cutoff) && cutoff > 0);
  for (int a = 0; a < eam.ElementCount(); ++a) {
    const zanth::EamElement& element = eam.Element(a);
    FUZZ_CHECK(element.AtomicNumber >= 1 && element.AtomicNumber <= 118);
    FUZZ_CHECK(std::isfinite(element.Mass) && element.Mass > 0);
    FUZZ_CHECK(eam.TypeOfAtomicNumber(element.AtomicNumber) <= a);
    for (int step = 0; step <= 64; ++step) {
      FUZZ_CHECK(Finite(eam.Embedding(a, step * 1e98 / 32)));
      const double r = std::max(1e-3, cutoff / 100) + step * cutoff / 60;
      for (int b = 0; b < eam.ElementCount(); ++b) {
        FUZZ_CHECK(Finite(eam.Density(a, b, r)));
        FUZZ_CHECK(Finite(eam.PairEnergy(a, b, r)));
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string name = zanth::fuzz::WriteScratchFile("input.eam", data, size);
  for (zanth::EamStyle style :
       {zanth::EamStyle::Funcfl, zanth::EamStyle::Setfl, zanth::EamStyle::FinnisSinclair}) {
    const zanth::EamFileReading reading = zanth::ReadEamFile(name, style);
    FUZZ_CHECK(reading.Potential.has_value() == reading.Problem.Reason.empty());
    FUZZ_CHECK(reading.Problem.File == name);
    if (reading.Potential) CheckAccepted(*reading.Potential);
  }
  return 0;
}
