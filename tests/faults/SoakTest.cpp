// A short soak: forty impact points through zanth-run, with the process's resident
// memory and open descriptors read at every impact point. Neither may grow once the
// first trajectories have run (tools/soak.sh does the same over hundreds).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "InputSet.h"
#include "TempDir.h"
#include "ZanthRunProcess.h"

namespace zanth {
namespace {

namespace fs = std::filesystem;

struct Sample {
  int impact;
  long residentKb;
  std::vector<std::string> openFiles;  // what the process's descriptors point to
};

long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

std::vector<std::string> OpenFiles(pid_t pid) {
  std::vector<std::string> files;
  std::error_code error;
  for (fs::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", error), end;
       !error && it != end; it.increment(error)) {
    std::error_code closed;  // between the listing and the look: nothing to count
    const fs::path file = fs::read_symlink(it->path(), closed);
    if (!closed) files.push_back(file.string());
  }
  return files;
}

TEST(Soak, MemoryAndDescriptorsStayFlatOverFortyImpactPoints) {
  constexpr int Impacts = 40;
  // The 18-atom run keeps a few hundred kilobytes of heap: a leak of 10 kB per impact
  // point would pass this margin within the last thirty.
  constexpr long GrowthAllowedKb = 256;
  testing::TempDir dir;
  testing::InputSet set;
  testing::WriteInputSet(dir, set, Impacts);
  std::vector<Sample> samples;
  testing::ZanthRunOptions options;
  options.args = set.Args();
  options.workDir = dir.path();
#ifdef __SANITIZE_ADDRESS__
  // AddressSanitizer holds freed blocks back in a quarantine that fills for a long time:
  // without it, its heap stays as flat as the ordinary one.
  const char* asan = std::getenv("ASAN_OPTIONS");
  options.environment = {std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") +
                         ":quarantine_size_mb=0"};
#endif
  const std::string runCount = ": Run count: ";
  options.onOutLine = [&](pid_t child, const std::string& line) {
    if (line.rfind(runCount, 0) != 0) return;
    const Sample s{std::stoi(line.substr(runCount.size())), ResidentKb(child), OpenFiles(child)};
    if (s.residentKb > 0 && !s.openFiles.empty()) samples.push_back(s);
  };
  const testing::ZanthRunResult r = testing::RunZanth(options);

  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.OutLinesWith("* TERMINATED *").size(), static_cast<std::size_t>(Impacts));
  ASSERT_GE(samples.size(), 30u) << "the process ended before most impact points were sampled";
  // From the tenth impact point on, the heap has seen every kind of trajectory.
  const auto settled =
      std::find_if(samples.begin(), samples.end(), [](const Sample& s) { return s.impact >= 10; });
  ASSERT_NE(settled, samples.end());
  for (auto s = settled; s != samples.end(); ++s) {
    EXPECT_LE(s->residentKb, settled->residentKb + GrowthAllowedKb)
        << "at impact point " << s->impact;
  }
  // The run opens and closes its input and output files all the time, so a sample may
  // catch one of them open, but never twice: a descriptor left open at each impact
  // point would show its file again and again. Everything else stays as it started.
  const std::string inWorkDir = dir.path().string() + "/";
  const auto elsewhere = [&](const Sample& s) {
    return std::count_if(s.openFiles.begin(), s.openFiles.end(),
                         [&](const std::string& f) { return f.rfind(inWorkDir, 0) != 0; });
  };
  for (const Sample& s : samples) {
    std::vector<std::string> files = s.openFiles;
    std::sort(files.begin(), files.end());
    const auto twice = std::adjacent_find(
        files.begin(), files.end(),
        [&](const auto& a, const auto& b) { return a == b && a.rfind(inWorkDir, 0) == 0; });
    EXPECT_TRUE(twice == files.end())
        << (twice == files.end() ? "" : *twice) << " open twice at impact point " << s.impact;
    EXPECT_LE(elsewhere(s), elsewhere(samples.front())) << "at impact point " << s.impact;
  }
}

}  // namespace
}  // namespace zanth
