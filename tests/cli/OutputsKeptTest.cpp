// The outputs a run writes stay the files that were checked when it began: a link put
// in an output's place during the run is never written through, an output that is a
// FIFO is refused before anything runs, and a second run that would write an output
// the first is writing is refused while the first runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "TextLines.h"
#include "ZanthRunProcess.h"

namespace zanth {
namespace {

using testing::TempDir;
using testing::ZanthRunResult;

// The bundled example (three impact points, frames at termination) copied into dir,
// with frames every 5 steps: the records files are opened again and again.
std::vector<std::string> CopyExample(const TempDir& dir) {
  const std::filesystem::path example = std::filesystem::path(ZANTH_EXAMPLES) / "cu100-ar1kev";
  for (const char* name : {"ar1kev.prj", "cu100.trg", "cu.mdl", "cu100.run", "points.imp"})
    std::filesystem::copy_file(example / name, dir.path() / name);
  std::string run = dir.Read("cu100.run");
  run.replace(0, run.find('\r'), "3 sampling mode");
  run.replace(run.find("0 sampling period"), 1, "5");
  dir.Write("cu100.run", run);
  return {"ar1kev.prj", "cu100.trg", "cu.mdl", "cu100.run", "points.imp", "ini.znt", "dyn.znt"};
}

bool Initialised(const std::string& out, const std::string&) {
  return out.find("* INITIALISED *") != std::string::npos;
}

TEST(OutputsKept, ALinkPutInAnOutputsPlaceIsNeverWrittenThrough) {
  for (const char* output : {"dyn.znt", "ini.znt"}) {
    SCOPED_TRACE(output);
    TempDir dir;
    const std::vector<std::string> args = CopyExample(dir);
    const std::string victim = dir.Read("cu100.trg");
    testing::ZanthRunProcess process({.args = args, .workDir = dir.path()});
    // Once the run has written the file.
    ASSERT_TRUE(process.WaitFor([&](const std::string&, const std::string&) {
      return std::filesystem::exists(dir / output) && std::filesystem::file_size(dir / output) > 0;
    }));
    // Replaced at once by a link to an input, as an attacker or a slip would do it.
    ASSERT_EQ(symlink("cu100.trg", (dir / "swap").c_str()), 0);
    ASSERT_EQ(std::rename((dir / "swap").c_str(), (dir / output).c_str()), 0);
    const ZanthRunResult result = process.Finish();
    EXPECT_EQ(result.status, 3) << result.err;
    EXPECT_TRUE(dir.Read("cu100.trg") == victim) << "the link was written through";
    EXPECT_EQ(result.ErrLinesWith(std::string("Cannot write ") + output).size(), 1u) << result.err;
  }
}

TEST(OutputsKept, AnOutputThatIsAFifoIsRefusedBeforeAnythingRuns) {
  TempDir dir;
  std::vector<std::string> args = CopyExample(dir);
  ASSERT_EQ(mkfifo((dir / "dyn.znt").c_str(), 0600), 0);
  const auto before = dir.Files();
  const ZanthRunResult result = testing::RunZanth(args, dir.path());
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err,
            "zanth-run: the dynamical-variables file \"dyn.znt\" is a FIFO or socket, not a "
            "file; nothing was written\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "STATS.TXT"));
}

TEST(OutputsKept, ASecondRunOnAnOutputTheFirstWritesIsRefused) {
  TempDir dir;
  std::vector<std::string> first = CopyExample(dir);
  first.insert(first.begin(), {"--results", "results.csv"});
  testing::ZanthRunProcess running({.args = first, .workDir = dir.path()});
  ASSERT_TRUE(running.WaitFor(Initialised));
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"ar1kev.prj", "cu100.trg", "cu.mdl", "cu100.run", "points.imp", "other-ini.znt", "dyn.znt"},
       "zanth-run: the dynamical-variables file \"dyn.znt\" is being written by another run; "
       "nothing was written\n"},
      {{"--results", "./results.csv", "ar1kev.prj", "cu100.trg", "cu.mdl", "cu100.run",
        "points.imp", "other-ini.znt", "other-dyn.znt"},
       "zanth-run: Cannot write ./results.csv: another program is writing it\n"},
  };
  for (const Case& c : cases) {
    const ZanthRunResult second = testing::RunZanth(c.args, dir.path());
    EXPECT_EQ(second.status, 2);
    EXPECT_EQ(second.err, c.err);
    EXPECT_FALSE(std::filesystem::exists(dir / "other-dyn.znt"));
  }
  running.Signal(SIGTERM);
  EXPECT_EQ(running.Finish().status, 130);
}

}  // namespace
}  // namespace zanth
