// The bundled example run by the real zanth-run with the run file's option line
// `periodic auto`: the period it finds, the emitted atoms' starts in the cell, and a
// target that does not tile refused before anything is written.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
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
// The example's 8 × 8 cells of 3.7524 Å; the seams half a row outside its outer rows.
constexpr double Period = 30.0192, Corner = -15.9477;  // Å

using Outputs = testing::ZanthRunOutputs;

// The example's normal-incidence run with `periodic auto`, on `target` (the example's
// own when empty), in a folder that holds a dynamical-variables file from before.
Outputs RunPeriodic(const std::string& target = "") {
  testing::TempDir dir;
  dir.Write("cu100.run", testing::ReadFile(Example / "cu100.run") + "periodic auto\n");
  dir.Write("cu100.trg", target.empty() ? testing::ReadFile(Example / "cu100.trg") : target);
  dir.Write("dynvars.znt", "from before");
  std::vector<std::string> args = {"--results", "results.csv", "--emitted", "emitted.csv"};
  for (const char* input : {"ar1kev.prj", "cu100.trg", "cu.mdl", "cu100.run", "points.imp"}) {
    const fs::path given = fs::exists(dir.path() / input) ? fs::path(input) : Example / input;
    args.push_back(given.string());
  }
  return testing::RunZanthAndRead({.args = args, .workDir = dir.path()});
}

TEST(PeriodicSidesRun, TheExampleRepeatsItsCellsAndItsEmittedAtomsStartInTheCell) {
  const Outputs out = RunPeriodic();
  ASSERT_EQ(out.result.status, 0) << out.result.err;
  EXPECT_EQ(out.result
                .OutLinesWith(": Periodic sides: lateral period 30.019 x 30.019 A, corner at "
                              "(-15.948, -15.948) A")
                .size(),
            3u);
  ASSERT_EQ(out.results.Rows.size(), 3u);
  ASSERT_FALSE(out.emitted.Rows.empty());
  for (std::size_t row = 0; row < out.emitted.Rows.size(); ++row) {
    for (const char* axis : {"x", "y"}) {
      const double start = out.emitted.Number(row, std::string("initial_") + axis);
      const double origin = out.emitted.Number(row, std::string("origin_d") + axis);
      EXPECT_GE(start, Corner - 1e-3) << row << axis;
      EXPECT_LT(start, Corner + Period + 1e-3) << row << axis;
      EXPECT_LE(std::fabs(origin), Period / 2 + 1e-3) << row << axis;
    }
  }
}

TEST(PeriodicSidesRun, ATargetThatDoesNotTileIsRefusedBeforeAnythingIsWritten) {
  // The example without its row of highest y, in every layer.
  std::istringstream lines(testing::ReadFile(Example / "cu100.trg"));
  std::string cut;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream values(line);
    double x = 0, y = 0;
    if (values >> x >> y && y > 13) continue;
    cut += line + "\n";
  }
  const Outputs out = RunPeriodic(cut);
  EXPECT_EQ(out.result.status, 1) << out.result.err;
  EXPECT_FALSE(out.result
                   .ErrLinesWith("the target does not tile with the lateral period of 30.019 x "
                                 "30.019 A: across the seam along y atom ")
                   .empty())
      << out.result.err;
  EXPECT_FALSE(out.result.OutLinesWith(": Target does not tile with the lateral period").empty());
  EXPECT_TRUE(out.results.Rows.empty());
  EXPECT_EQ(out.dynamicalVariables, "from before");
  EXPECT_EQ(out.stats.find("\xE9"), std::string::npos) << "no trajectory, no incidence line";
}

}  // namespace
}  // namespace zanth
