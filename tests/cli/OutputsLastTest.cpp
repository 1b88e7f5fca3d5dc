// The real zanth-run touches no output before it knows that the simulation can start:
// a misspelled or unreadable input, or a table that cannot be written, leaves every
// earlier output (INI, DYN, STATS.TXT, both tables) byte for byte as it was; a table
// that is a FIFO is refused before anything is written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SimulationInputs.h"
#include "TempDir.h"
#include "TextLines.h"
#include "ZanthRunProcess.h"

namespace zanth {
namespace {

using testing::CrLf;
using testing::SimulationInputs;
using testing::TempDir;
using testing::ZanthRunResult;

// A sampling run (so that DYN would be emptied) beside the outputs of an earlier one.
SimulationFiles WriteEarlierRun(const TempDir& dir) {
  SimulationInputs inputs;
  inputs.Run.TerminationTime = "0.05";
  inputs.Run.SamplingMode = "1";
  inputs.Run.SamplingPeriod = "5";
  const SimulationFiles files = inputs.Write(dir);
  dir.Write("ini.znt", "earlier initial conditions");
  dir.Write("dyn.znt", "earlier dynamical variables");
  dir.Write("STATS.TXT", "\r\nearlier record\r\n");
  dir.Write("results.csv", "earlier results\n");
  dir.Write("emitted.csv", "earlier emitted\n");
  return files;
}

std::vector<std::string> Arguments(const SimulationFiles& f) {
  return {"--results", "results.csv", "--emitted",  "emitted.csv", f.ProjectileFile, f.TargetFile,
          f.ModelFile, f.RunFile,     f.ImpactFile, "ini.znt",     "dyn.znt"};
}

TEST(InputsBeforeOutputs, AnInputThatDoesNotOpenLeavesEveryOutputAsItWas) {
  // Each of the five inputs misspelled, unreadable or a folder.
  for (std::size_t input = 4; input <= 8; ++input) {
    for (const char* fault : {"misspelled", "unreadable", "folder"}) {
      SCOPED_TRACE(std::to_string(input - 3) + ": " + fault);
      TempDir dir;
      std::vector<std::string> args = Arguments(WriteEarlierRun(dir));
      const std::string name = args[input];
      args[input] = "other-" + name;
      if (std::string(fault) == "unreadable") {
        dir.Write(args[input], dir.Read(name));
        std::filesystem::permissions(dir / args[input], std::filesystem::perms::none);
      } else if (std::string(fault) == "folder") {
        std::filesystem::create_directory(dir / args[input]);
      }
      // Run as user nobody, so that the unreadable file is unreadable to it even when
      // the suite runs as root: the folder and the outputs open to it.
      namespace fs = std::filesystem;
      fs::permissions(dir.path(), fs::perms::all);
      for (const char* output : {"ini.znt", "dyn.znt", "STATS.TXT", "results.csv", "emitted.csv"})
        fs::permissions(dir / output, fs::perms::all);
      const auto before = dir.Files();
      const ZanthRunResult result =
          testing::RunZanth({.args = args, .workDir = dir.path(), .unprivileged = true});
      EXPECT_EQ(result.status, 1) << result.err;
      EXPECT_EQ(dir.Files(), before);
    }
  }
}

// The potential file of a model's line 19 is an input like the five: misspelled, it costs
// no earlier output either.
TEST(InputsBeforeOutputs, AMissingPotentialFileLeavesEveryOutputAsItWas) {
  TempDir dir;
  const std::vector<std::string> args = Arguments(WriteEarlierRun(dir));
  const std::string model = args[6];
  std::string text = dir.Read(model);
  if (text.back() != '\n') text += "\r\n";
  dir.Write(model, text + "eam/alloy no-such.eam.alloy\r\n");
  const auto before = dir.Files();
  const ZanthRunResult result = testing::RunZanth({.args = args, .workDir = dir.path()});
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_NE(result.err.find("no-such.eam.alloy"), std::string::npos) << result.err;
  EXPECT_EQ(dir.Files(), before);
}

TEST(InputsBeforeOutputs, ABatchItemThatDoesNotOpenLeavesTheTablesAsTheyWere) {
  TempDir dir;
  const SimulationFiles f = WriteEarlierRun(dir);
  dir.Write("batch.txt", CrLf({"one", f.ProjectileFile, f.TargetFile, f.ModelFile, f.RunFile,
                               "missing.imp", "ini.znt", "dyn.znt"}));
  const auto before = dir.Files();
  const ZanthRunResult result = testing::RunZanth(
      {"--results", "results.csv", "--emitted", "emitted.csv", "--batch", "batch.txt"}, dir.path());
  EXPECT_NE(result.status, 0);
  EXPECT_EQ(dir.Files(), before);
}

// A table that cannot be written is refused before the other is emptied; one that the
// check created goes again.
TEST(RefusalBeforeTruncation, ARefusedTableLeavesEveryFileAsItWas) {
  struct Case {
    const char* what;
    std::string results, emitted;
    const char* refused;
  };
  const Case cases[] = {
      {"emitted in no folder", "results.csv", "nowhere/e.csv", "nowhere/e.csv"},
      {"results in no folder", "nowhere/r.csv", "emitted.csv", "nowhere/r.csv"},
      {"new results, emitted refused", "new.csv", "nowhere/e.csv", "nowhere/e.csv"},
      {"emitted a FIFO", "results.csv", "pipe.csv", "pipe.csv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::vector<std::string> args = Arguments(WriteEarlierRun(dir));
    ASSERT_EQ(mkfifo((dir / "pipe.csv").c_str(), 0600), 0);
    args[1] = c.results;
    args[3] = c.emitted;
    const auto before = dir.Files();
    const ZanthRunResult result = testing::RunZanth(args, dir.path());
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err.rfind(std::string("zanth-run: Cannot write ") + c.refused + ": ", 0), 0u)
        << result.err;
    EXPECT_EQ(dir.Files(), before);
    EXPECT_FALSE(std::filesystem::exists(dir / "new.csv"));
  }
}

TEST(RefusalBeforeTruncation, TablesToDevNullAreAccepted) {
  TempDir dir;
  std::vector<std::string> args = Arguments(WriteEarlierRun(dir));
  args[1] = args[3] = "/dev/null";
  const ZanthRunResult result = testing::RunZanth(args, dir.path());
  EXPECT_EQ(result.status, 0) << result.err;
}

}  // namespace
}  // namespace zanth
