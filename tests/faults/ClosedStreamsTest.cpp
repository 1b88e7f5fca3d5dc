// zanth-run, zanth-merge and zanth-convert started with standard descriptors closed
// (`>&-`, as a careless script or a daemon leaves them). A file the program opens must
// not take descriptor 1 or 2, or log lines and messages land inside it: every output
// must be byte for byte that of a run with all three streams open.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "InputSet.h"
#include "TempDir.h"
#include "TextLines.h"
#include "ZanthRunProcess.h"

namespace zanth {
namespace {

namespace fs = std::filesystem;
using testing::InputSet;
using testing::TempDir;
using testing::ZanthRunOptions;
using testing::ZanthRunResult;

// A program, the folder it needs, and what it writes there.
struct Tool {
  const char* what;
  fs::path program;  // empty: zanth-run
  std::vector<std::string> args;
  std::vector<std::string> outputs;
  std::function<void(const TempDir&)> prepare;
};

// The input set, and the two slices of its two impact points that zanth-merge joins.
void WriteSlices(const TempDir& dir) {
  const InputSet set;
  testing::WriteInputSet(dir, set);
  for (const char* slice : {"1", "2"}) {
    const std::string name = std::string("slice") + slice;
    const ZanthRunResult r = testing::RunZanth(
        {"--impacts", std::string(slice) + ":1", "--results", name + ".csv", set.projectile,
         set.target, set.model, set.run, set.impact, name + "-ini.znt", name + "-dyn.znt"},
        dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
  }
}

TEST(ClosedStreams, NoOutputTakesTheDescriptorOfAClosedStream) {
  const InputSet set;
  std::vector<std::string> runArgs = {"--results", "results.csv", "--emitted", "emitted.csv"};
  const std::vector<std::string> inputs = set.Args();
  runArgs.insert(runArgs.end(), inputs.begin(), inputs.end());
  const Tool tools[] = {
      {"zanth-run",
       {},
       runArgs,
       {"results.csv", "emitted.csv", set.initial, set.dynamical, "STATS.TXT"},
       [&set](const TempDir& dir) { testing::WriteInputSet(dir, set); }},
      {"zanth-merge",
       ZANTH_MERGE_BINARY,
       {"--results", "merged.csv", "slice1.csv", "slice2.csv", "--dynvars", "merged.znt",
        "slice1-dyn.znt", "slice2-dyn.znt"},
       {"merged.csv", "merged.znt"},
       WriteSlices},
      // A partial record at the end: the converter warns on stderr after writing.
      {"zanth-convert",
       ZANTH_CONVERT_BINARY,
       {"--output", "frames.xyz", "slice1-dyn.znt"},
       {"frames.xyz"},
       [](const TempDir& dir) {
         WriteSlices(dir);
         dir.Write("slice1-dyn.znt", dir.Read("slice1-dyn.znt") + "torn");
       }},
  };
  const char* closings[] = {"exec \"$@\" >&-", "exec \"$@\" 2>&-", "exec \"$@\" <&- >&- 2>&-"};
  for (const Tool& tool : tools) {
    TempDir open;
    tool.prepare(open);
    const ZanthRunResult expected =
        testing::RunZanth({.args = tool.args, .workDir = open.path(), .program = tool.program});
    ASSERT_EQ(expected.signal, 0);
    for (const char* closing : closings) {
      SCOPED_TRACE(std::string(tool.what) + ": " + closing);
      TempDir closed;
      tool.prepare(closed);
      const ZanthRunResult r = testing::RunZanth({.args = tool.args,
                                                  .workDir = closed.path(),
                                                  .program = tool.program,
                                                  .shellCommand = closing});
      EXPECT_EQ(r.signal, 0);
      EXPECT_EQ(r.status, expected.status) << r.err;
      if (std::string_view(closing).find("2>&-") == std::string_view::npos) {
        EXPECT_EQ(r.err, expected.err);
      }
      // The tables' opening lines name the folder and the time they were written in.
      for (const std::string& output : tool.outputs) {
        const bool table = output.ends_with(".csv");
        EXPECT_EQ(table ? testing::WithoutProvenance(closed.Read(output)) : closed.Read(output),
                  table ? testing::WithoutProvenance(open.Read(output)) : open.Read(output))
            << output;
      }
    }
  }
}

}  // namespace
}  // namespace zanth
