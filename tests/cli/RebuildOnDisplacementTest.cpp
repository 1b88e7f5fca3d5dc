// The bundled example run by the real zanth-run with and without the run file's option
// line rebuild-on-displacement: its results table counts the late rebuilds of each
// trajectory, none with the option, and the option keeps the contract of the force step
// (the same bytes on every thread count and SIMD width).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CsvTable.h"
#include "TempDir.h"
#include "ZanthRunOutputs.h"
#include "ZanthRunProcess.h"

namespace zanth {
namespace {

namespace fs = std::filesystem;

const fs::path Example = fs::path(ZANTH_EXAMPLES) / "cu100-ar1kev";
const std::string SummaryLine =
    ":  - Rebuild on displacement: partner rows rebuilt once an atom moves half the skin";

using Outputs = testing::ZanthRunOutputs;

// The example's normal-incidence run at its three impact points, its run file followed
// by `optionLines`.
Outputs RunExample(const std::vector<std::string>& optionLines,
                   std::vector<std::string> options = {},
                   std::vector<std::string> environment = {}) {
  testing::TempDir dir;
  std::string run = testing::ReadFile(Example / "cu100.run");
  for (const std::string& line : optionLines) run += line + "\n";
  dir.Write("cu100.run", run);
  options.insert(options.end(), {"--results", "results.csv"});
  for (const char* input : {"ar1kev.prj", "cu100.trg", "cu.mdl"}) {
    options.push_back((Example / input).string());
  }
  options.insert(options.end(), {"cu100.run", (Example / "points.imp").string()});
  return testing::RunZanthAndRead(
      {.args = options, .workDir = dir.path(), .environment = std::move(environment)});
}

TEST(RebuildOnDisplacement, NoLateRebuildInTheExampleWithTheOptionAndSomeWithout) {
  const Outputs scheduled = RunExample({});
  const Outputs watched = RunExample({"rebuild-on-displacement"});
  ASSERT_EQ(scheduled.result.status, 0) << scheduled.result.err;
  ASSERT_EQ(watched.result.status, 0) << watched.result.err;
  EXPECT_TRUE(scheduled.result.OutLinesWith(SummaryLine).empty());
  EXPECT_EQ(watched.result.OutLinesWith(SummaryLine).size(), 1u);
  ASSERT_EQ(scheduled.results.Rows.size(), 3u);
  ASSERT_EQ(watched.results.Rows.size(), 3u);
  for (std::size_t row = 0; row < 3; ++row) {
    EXPECT_GT(scheduled.results.Number(row, "late_rebuilds"), 0) << "impact " << row + 1;
    EXPECT_EQ(watched.results.Text(row, "late_rebuilds"), "0") << "impact " << row + 1;
  }
  EXPECT_NE(watched.dynamicalVariables, scheduled.dynamicalVariables)
      << "the extra rebuilds changed no trajectory";
}

TEST(RebuildOnDisplacement, SameBytesOnEveryThreadCountAndSimdWidth) {
  const Outputs serial = RunExample({"rebuild-on-displacement"});
  ASSERT_EQ(serial.result.status, 0) << serial.result.err;
  ASSERT_FALSE(serial.dynamicalVariables.empty());
  struct Variant {
    const char* what;
    std::vector<std::string> options, environment;
  };
  const Variant variants[] = {
      {"2 threads", {"--threads", "2"}, {}},
      {"5 threads", {"--threads", "5"}, {}},
      {"scalar kernels", {}, {"ZANTH_SIMD=scalar"}},
      {"scalar kernels on 3 threads", {"--threads", "3"}, {"ZANTH_SIMD=scalar"}},
  };
  for (const Variant& v : variants) {
    const Outputs run = RunExample({"rebuild-on-displacement"}, v.options, v.environment);
    EXPECT_EQ(run.result.status, 0) << v.what;
    EXPECT_EQ(run.result.out, serial.result.out) << v.what;
    EXPECT_EQ(run.stats, serial.stats) << v.what;
    EXPECT_EQ(run.dynamicalVariables, serial.dynamicalVariables) << v.what;
    EXPECT_EQ(run.results.Rows, serial.results.Rows) << v.what;
  }
}

}  // namespace
}  // namespace zanth
