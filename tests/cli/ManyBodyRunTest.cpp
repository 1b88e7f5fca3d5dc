// zanth-run with a model file whose line 19 chooses an embedded-atom potential: the
// summary names it, the results table records it with its digest, and a target with an
// element the file lacks is refused naming that element, before any trajectory runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SimulationInputs.h"
#include "TempDir.h"
#include "ZanthRunProcess.h"

namespace zanth {
namespace {

namespace fs = std::filesystem;

const fs::path Mishin = "/usr/share/lammps/potentials/Cu_mishin1.eam.alloy";

struct ManyBodyRun : ::testing::Test {
  void SetUp() override {
    if (!fs::exists(Mishin)) GTEST_SKIP() << "no " << Mishin << " (Debian package lammps-data)";
    fs::copy_file(Mishin, dir.path() / "cu.eam.alloy");
    inputs.Model += "eam/alloy cu.eam.alloy Mishin's copper\r\n";
    inputs.Run.Cutoff = "5.6";
  }
  testing::ZanthRunResult Run() {
    inputs.Write(dir);
    return testing::RunZanth({.args = {"--results", "results.csv", "ar.prj", "cu.trg", "cu.mdl",
                                       "cu.run", "cu.imp"},
                              .workDir = dir.path()});
  }
  testing::TempDir dir;
  testing::SimulationInputs inputs;
};

TEST_F(ManyBodyRun, NamesThePotentialInTheSummaryAndItsDigestInTheResults) {
  const testing::ZanthRunResult result = Run();
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find(":  - Target atoms: eam/alloy potential cu.eam.alloy\n"),
            std::string::npos);
  const std::string results = testing::ReadFile(dir.path() / "results.csv");
  EXPECT_NE(results.find("# Simulation 1 potential file: cu.eam.alloy (SHA-256 "), std::string::npos)
      << results;
}

TEST_F(ManyBodyRun, TargetWithAnElementThePotentialLacksIsRefused) {
  inputs.Target = testing::CrLf({"0.0 0.0 0.0 29 63.546 Cu-Ni", "1.805 1.805 0.0 28 58.69"});
  const testing::ZanthRunResult result = Run();
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("no element of atomic number 28, which the target holds"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(result.out.find("INITIALISED"), std::string::npos);
}

}  // namespace
}  // namespace zanth
