// The results and emitted tables under arbitrary bytes, as zanth-merge and
// zanth-histograms read them: the bytes up to the first 0x01 are the results table,
// the rest the emitted table. A pair that reads is binned into the histograms, whose
// counts must stay whole and finite.
#include <cmath>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "merge/SliceTables.h"
#include "results/Histograms.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t split = bytes.find('\x01');
  const std::string results =
      zanth::fuzz::WriteScratchFile("results.csv", bytes.substr(0, split));
  const std::string emitted = zanth::fuzz::WriteScratchFile(
      "emitted.csv", split == std::string_view::npos ? std::string_view() : bytes.substr(split + 1));

  std::string error;
  zanth::merge::SliceResults slice;
  if (!zanth::merge::ReadSliceResults(results, slice, error)) FUZZ_CHECK(!error.empty());
  zanth::merge::SliceEmitted atoms;
  if (!zanth::merge::ReadSliceEmitted(emitted, atoms, error)) FUZZ_CHECK(!error.empty());

  for (const bool refracted : {false, true}) {
    zanth::results::SputteredSamples samples;
    error.clear();
    if (!zanth::results::ReadSputteredSamples(results, emitted, refracted, samples, error)) {
      FUZZ_CHECK(!error.empty());
      continue;
    }
    for (const auto& atom : samples.Atoms) {
      FUZZ_CHECK(std::isfinite(atom.Depth) && std::isfinite(atom.Azimuth));
      FUZZ_CHECK(atom.Trajectory < samples.Trajectories);
    }
    for (const zanth::results::HistogramFile& file : zanth::results::Histograms(samples)) {
      FUZZ_CHECK(!file.Text.empty());
      FUZZ_CHECK(file.Text.find(",nan") == std::string::npos);
      FUZZ_CHECK(file.Text.find(",inf") == std::string::npos);
      FUZZ_CHECK(file.Text.find(",-inf") == std::string::npos);
    }
  }
  return 0;
}
