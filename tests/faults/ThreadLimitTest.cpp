// --threads N where the system gives fewer threads than asked (an address-space limit
// leaves room for only some stacks): the run goes on with the workers that started and
// says so, never aborts, and gives the bytes of a serial run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimulationInputs.h"
#include "TempDir.h"
#include "TextLines.h"
#include "ZanthRunProcess.h"

namespace zanth {
namespace {

using testing::ZanthRunResult;

// AddressSanitizer reserves terabytes of address space for itself.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSpaceCanBeLimited = false;
#else
constexpr bool AddressSpaceCanBeLimited = true;
#endif

struct ExampleRun {
  ZanthRunResult result;
  std::string dynvars;
};

ExampleRun RunExample(const std::vector<std::string>& options, long long addressSpace) {
  testing::TempDir dir;
  testing::SimulationInputs inputs = testing::ExampleSlabInputs(ZANTH_EXAMPLES);
  inputs.Run.TerminationTime = "20";
  inputs.Run.SamplingMode = "1";
  inputs.Run.SamplingPeriod = "0";
  const SimulationFiles f = inputs.Write(dir);
  std::vector<std::string> args = options;
  args.insert(args.end(), {f.ProjectileFile, f.TargetFile, f.ModelFile, f.RunFile, f.ImpactFile});
  ExampleRun run;
  run.result =
      testing::RunZanth({.args = args, .workDir = dir.path(), .addressSpaceLimit = addressSpace});
  run.dynvars = dir.Read("dynvars.znt");
  return run;
}

std::string WithoutLinesPrefixed(const std::string& text, const std::string& prefix) {
  std::string kept;
  for (const std::string& line : testing::Lines(text))
    if (line.rfind(prefix, 0) != 0) kept += line + "\n";
  return kept;
}

TEST(ThreadLimit, FewerWorkersThanAskedRunToTheEndWithTheSerialBytes) {
  if (!AddressSpaceCanBeLimited) GTEST_SKIP() << "address space limited by the sanitizer";
  const ExampleRun serial = RunExample({"--threads", "1"}, -1);
  ASSERT_EQ(serial.result.status, 0) << serial.result.err;
  ASSERT_FALSE(serial.dynvars.empty());
  // Where exactly the limit leaves room for some stacks depends on the C library; of
  // these, some do. Each limit ends either in a whole run or in the out-of-memory line.
  int degraded = 0;
  for (const long long megabytes : {24, 32, 48, 64, 80, 96, 128}) {
    SCOPED_TRACE(std::to_string(megabytes) + " MB");
    const ExampleRun run = RunExample({"--threads", "16"}, megabytes << 20);
    EXPECT_EQ(run.result.signal, 0);
    if (run.result.status == 1) {
      EXPECT_NE(run.result.err.find("zanth-run: out of memory - stopped\n"), std::string::npos)
          << run.result.err;
      continue;
    }
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    const auto warnings = run.result.ErrLinesWith(" threads could be started: running on ");
    if (warnings.empty()) continue;
    ++degraded;
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("Warning: Only ", 0), 0u) << warnings[0];
    EXPECT_EQ(run.result.OutLinesWith(" threads could be started: running on ").size(), 1u);
    EXPECT_EQ(WithoutLinesPrefixed(run.result.out, ": Only "), serial.result.out);
    EXPECT_EQ(run.dynvars, serial.dynvars);
  }
  EXPECT_GT(degraded, 0);
}

}  // namespace
}  // namespace zanth
