// The exact predicted pass, run by the real zanth-run on the bundled example's slab:
// re-evaluating every pair at the predicted positions conserves energy better than
// letting the weak pairs keep their start-of-step force, and it keeps the contract of
// the force step (the same bytes on every thread count and SIMD width).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "SimulationInputs.h"
#include "TempDir.h"
#include "ZanthRunOutputs.h"
#include "ZanthRunProcess.h"

namespace zanth {
namespace {

using testing::SimulationInputs;
using testing::ZanthRunResult;

const std::string SummaryLine =
    ":  - Exact predictor: every pair re-evaluated at the predicted positions";

// The example slab at its three impact points, every trajectory running its whole time
// (termination energy 0), all particles written at termination.
SimulationInputs ExampleRuns(const char* initialStep, const char* durationFs) {
  SimulationInputs inputs = testing::ExampleSlabInputs(ZANTH_EXAMPLES);
  const std::string termination = "\n5.0 termination energy";
  const std::size_t at = inputs.Model.find(termination);
  EXPECT_NE(at, std::string::npos);
  if (at != std::string::npos) inputs.Model.replace(at + 1, 3, "0");
  inputs.Impact =
      testing::ReadFile(std::filesystem::path(ZANTH_EXAMPLES) / "cu100-ar1kev" / "points.imp");
  inputs.Run.SamplingMode = "1";
  inputs.Run.InitialTimeStep = initialStep;
  inputs.Run.TerminationTime = durationFs;
  return inputs;
}

using Outputs = testing::ZanthRunOutputs;

Outputs RunIn(const SimulationInputs& inputs, std::vector<std::string> options,
              std::vector<std::string> environment = {}) {
  options.insert(options.end(), {"--terse"});
  return testing::RunZanthOn(inputs, std::move(options), std::move(environment));
}

// |dE| (eV) of each trajectory, from the log's "dE = ... eV" lines.
std::vector<double> EnergyChanges(const ZanthRunResult& result) {
  std::vector<double> changes;
  for (const std::string& line : result.OutLinesWith(": dE = ")) {
    changes.push_back(std::fabs(std::stod(line.substr(line.find('=') + 1))));
  }
  return changes;
}

TEST(ExactPredictor, ConservesEnergyBetterThanTheDefaultPassAtTheSameStep) {
  SimulationInputs inputs = ExampleRuns("2.0E-16", "300");
  const Outputs standard = RunIn(inputs, {});
  inputs.Run.OptionLines = {"exact-predictor"};
  const Outputs exact = RunIn(inputs, {});
  ASSERT_EQ(standard.result.status, 0) << standard.result.err;
  ASSERT_EQ(exact.result.status, 0) << exact.result.err;
  EXPECT_TRUE(standard.result.OutLinesWith(SummaryLine).empty());
  EXPECT_EQ(exact.result.OutLinesWith(SummaryLine).size(), 1u);

  const std::vector<double> standardErrors = EnergyChanges(standard.result);
  const std::vector<double> exactErrors = EnergyChanges(exact.result);
  ASSERT_EQ(standardErrors.size(), 3u);
  ASSERT_EQ(exactErrors.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    // Measured about half; three quarters leaves room for another compiler's rounding.
    EXPECT_LT(exactErrors[k], 0.75 * standardErrors[k]) << "impact " << k + 1;
  }
}

TEST(ExactPredictor, SameBytesOnEveryThreadCountAndSimdWidthAndFromTheCommandLine) {
  SimulationInputs inputs = ExampleRuns("1.0E-16", "60");
  inputs.Run.PartnerRefresh = "3";
  const Outputs commandLine = RunIn(inputs, {"--exact-predictor"});
  ASSERT_EQ(commandLine.result.status, 0) << commandLine.result.err;
  EXPECT_EQ(commandLine.result.OutLinesWith(SummaryLine).size(), 1u);
  ASSERT_FALSE(commandLine.dynamicalVariables.empty());

  struct Variant {
    const char* what;
    std::vector<std::string> options, environment;
  };
  inputs.Run.OptionLines = {"exact-predictor"};
  const Variant variants[] = {
      {"the run file's line", {}, {}},
      {"2 threads", {"--threads", "2"}, {}},
      {"3 threads", {"--threads", "3"}, {}},
      {"4 threads", {"--threads", "4"}, {}},
      {"scalar kernels", {}, {"ZANTH_SIMD=scalar"}},
      {"scalar kernels on 3 threads", {"--threads", "3"}, {"ZANTH_SIMD=scalar"}},
      {"both the option and the line", {"--exact-predictor"}, {}},
  };
  for (const Variant& v : variants) {
    const Outputs run = RunIn(inputs, v.options, v.environment);
    EXPECT_EQ(run.result.status, 0) << v.what;
    EXPECT_EQ(run.result.out, commandLine.result.out) << v.what;
    EXPECT_EQ(run.stats, commandLine.stats) << v.what;
    EXPECT_EQ(run.dynamicalVariables, commandLine.dynamicalVariables) << v.what;
  }
}

}  // namespace
}  // namespace zanth
