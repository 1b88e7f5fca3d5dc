// The run file's border and thermal lines carried out by the real zanth-run on the
// bundled example's slab: the reports they add, the same bytes on every thread count and
// SIMD width, and a target they refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CsvTable.h"
#include "SimulationInputs.h"
#include "TempDir.h"
#include "ZanthRunOutputs.h"
#include "ZanthRunProcess.h"

namespace zanth {
namespace {

using testing::SimulationInputs;
using testing::ZanthRunResult;

// The example slab at its three impact points for 40 fs, every particle written at
// termination, with a damped border and a thermal start.
SimulationInputs ExampleWithHeatBath() {
  // The bundled slab supplies the target and the other inputs. The lines below replace only what
  // these tests depend on, so each run needs nothing outside the examples folder and its own work
  // folder.
  SimulationInputs inputs = testing::ExampleSlabInputs(ZANTH_EXAMPLES);
  // The folder's own impact file replaces the impact text of the slab inputs. Its three points are
  // what the counts of 3 in the tests below rest on.
  inputs.Impact =
      testing::ReadFile(std::filesystem::path(ZANTH_EXAMPLES) / "cu100-ar1kev" / "points.imp");
  inputs.Run.SamplingMode = "1";
  inputs.Run.PartnerRefresh = "3";
  inputs.Run.TerminationTime = "40";
  // Words may follow an option's values: the border line ends in a note, and the run still has to
  // succeed with it.
  inputs.Run.OptionLines = {"border 5 300 fixed 1  the bottom layer held", "thermal 300"};
  return inputs;
}

using Outputs = testing::ZanthRunOutputs;

// Options and environment are taken by value because the options are extended here before both are
// moved on.
Outputs RunIn(const SimulationInputs& inputs, std::vector<std::string> options,
              std::vector<std::string> environment = {}) {
  // Every run asks for the table under the same name, because the tests compare its rows between
  // runs.
  options.insert(options.end(), {"--results", "results.csv"});
  return testing::RunZanthOn(inputs, std::move(options), std::move(environment));
}

TEST(HeatBathRun, TheBorderAndTheThermalStartReportTheirShareInTheLogAndTheResults) {
  const Outputs run = RunIn(ExampleWithHeatBath(), {});
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_EQ(run.result.OutLinesWith(":  - Damped border: ").size(), 1u);
  const std::vector<std::string> thermal = run.result.OutLinesWith(": Thermal start at 300.00 K: ");
  // This has to be an ASSERT, as the next line reads thermal[0].
  ASSERT_EQ(thermal.size(), 1u) << "once per simulation";
  EXPECT_TRUE(thermal[0].ends_with(" fs) of equilibration before each impact")) << thermal[0];

  // Every trajectory says what the border took, just before its dE, which counts it.
  const std::vector<std::string> lines = testing::Lines(run.result.out);
  int taken = 0;
  // Written as k + 1 < size so that an empty log ends the loop at once, where size - 1 would wrap
  // round. A border line at the very end of the log has no successor and is not counted, so the
  // count of 3 below would then fail.
  for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
    if (!lines[k].starts_with(": Energy taken out by the damped border = ")) continue;
    ++taken;
    EXPECT_TRUE(lines[k + 1].starts_with(": dE = ")) << lines[k + 1];
  }
  EXPECT_EQ(taken, 3);

  // The rows are indexed 0 to 2 below, so a short table must end the test here.
  ASSERT_EQ(run.results.Rows.size(), 3u);
  for (std::size_t t = 0; t < 3; ++t) {
    EXPECT_EQ(run.results.Text(t, "thermal_steps"), "500") << "trajectory " << t + 1;
    // energy_change is the log's dE, the border's take counted.
    const double change = run.results.Number(t, "final_energy") +
                          run.results.Number(t, "border_energy") -
                          run.results.Number(t, "initial_energy");
    // The doubles are compared exactly. The sum is formed as final plus border, then minus
    // initial, and another order of the same terms could round to a different last digit.
    EXPECT_EQ(run.results.Number(t, "energy_change"), change) << "trajectory " << t + 1;
  }
}

TEST(HeatBathRun, SameBytesOnEveryThreadCountAndSimdWidth) {
  const SimulationInputs inputs = ExampleWithHeatBath();
  const Outputs serial = RunIn(inputs, {});
  ASSERT_EQ(serial.result.status, 0) << serial.result.err;
  // Two empty files would compare equal, so the reference must hold data before the variants are
  // measured against it.
  ASSERT_FALSE(serial.dynamicalVariables.empty());
  struct Variant {
    const char* what;
    std::vector<std::string> options, environment;
  };
  // Threads and kernels are varied separately and then together. With three impact points, 4
  // threads are more than there are trajectories.
  const Variant variants[] = {
      {"2 threads", {"--threads", "2"}, {}},
      {"3 threads", {"--threads", "3"}, {}},
      {"4 threads", {"--threads", "4"}, {}},
      {"scalar kernels", {}, {"ZANTH_SIMD=scalar"}},
      {"scalar kernels on 3 threads", {"--threads", "3"}, {"ZANTH_SIMD=scalar"}},
  };
  for (const Variant& v : variants) {
    const Outputs run = RunIn(inputs, v.options, v.environment);
    EXPECT_EQ(run.result.status, 0) << v.what;
    EXPECT_EQ(run.result.out, serial.result.out) << v.what;
    EXPECT_EQ(run.stats, serial.stats) << v.what;
    EXPECT_EQ(run.dynamicalVariables, serial.dynamicalVariables) << v.what;
    EXPECT_EQ(run.results.Rows, serial.results.Rows) << v.what;
  }
}

// The slice 2:2 is a first point and a count: points 2 and 3. Its rows 0 and 1 must therefore
// equal rows 1 and 2 of the serial table, although the slice never ran point 1.
TEST(HeatBathRun, ACampaignsSliceStartsFromTheSerialRunsThermalState) {
  const SimulationInputs inputs = ExampleWithHeatBath();
  const Outputs serial = RunIn(inputs, {});
  const Outputs slice = RunIn(inputs, {"--impacts", "2:2"});
  ASSERT_EQ(serial.result.status, 0) << serial.result.err;
  ASSERT_EQ(slice.result.status, 0) << slice.result.err;
  ASSERT_EQ(serial.results.Rows.size(), 3u);
  ASSERT_EQ(slice.results.Rows.size(), 2u);
  for (std::size_t t = 0; t < 2; ++t) {
    EXPECT_EQ(slice.results.Rows[t], serial.results.Rows[t + 1]) << "trajectory " << t + 2;
  }
}

TEST(HeatBathRun, ATargetThatIsNoBoundCrystalIsRefusedBeforeItsFirstTrajectory) {
  // One atom: nothing to vibrate against.
  for (const char* option : {"border 5 300", "thermal 300"}) {
    // Fresh default inputs for each option, so the border line and the thermal line are each
    // refused on their own.
    SimulationInputs inputs;
    inputs.Run.OptionLines = {option};
    inputs.Target = "0.0 0.0 0.0 29 63.546 a lone copper atom\r\n";
    const Outputs run = RunIn(inputs, {});
    EXPECT_EQ(run.result.status, 1) << option;
    EXPECT_EQ(run.result.OutLinesWith(": The target is no bound crystal").size(), 1u) << option;
    EXPECT_NE(run.result.err.find("Error: The target is no bound crystal - aborting."),
              std::string::npos)
        << run.result.err;
    EXPECT_TRUE(run.result.OutLinesWith(": Time elapsed").empty()) << "no trajectory ran";
  }
}

}  // namespace
}  // namespace zanth
