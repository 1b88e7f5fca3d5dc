// zanth-run against inputs that would exhaust it: devices in place of input files, name
// lines of hundreds of megabytes, and targets or tables larger than the memory given.
// Each must end with a clear message and its exit status: never a hang or an abort.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "InputSet.h"
#include "SimulationInputs.h"
#include "TempDir.h"
#include "TextLines.h"
#include "ZanthRunProcess.h"

namespace zanth {
namespace {

namespace fs = std::filesystem;
using testing::CrLf;
using testing::InputSet;
using testing::TempDir;
using testing::ZanthRunOptions;
using testing::ZanthRunResult;

const std::string Stats = "STATS.TXT";
const std::string EarlierRecord = "\r\nold.prj old.trg old.mdl\r\nold.run old.imp i.znt d.znt\r\n";

// A work directory with the input set and a STATS.TXT holding one earlier record.
struct Workspace {
  Workspace() {
    testing::WriteInputSet(dir, set);
    dir.Write(Stats, EarlierRecord);
  }
  TempDir dir;
  InputSet set;
};

std::size_t CountLines(const std::string& text, const std::string& line) {
  const std::vector<std::string> lines = testing::Lines(text);
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

TEST(DeviceInputs, EachInputThatIsADeviceIsRefusedBeforeAnythingIsWritten) {
  const std::pair<const char*, std::string InputSet::*> inputs[] = {
      {".PRJ file", &InputSet::projectile},
      {".TRG file", &InputSet::target},
      {".MDL file", &InputSet::model},
      {".RUN file", &InputSet::run},
      {".IMP file", &InputSet::impact}};
  // One that never ends, one that holds nothing, and one behind a link.
  for (const std::string device : {"/dev/zero", "/dev/null", "zero.lnk"}) {
    for (const auto& [what, input] : inputs) {
      SCOPED_TRACE(std::string(what) + " " + device);
      Workspace w;
      fs::create_symlink("/dev/zero", w.dir.path() / "zero.lnk");
      w.set.*input = device;
      const ZanthRunResult r = testing::RunZanth(w.set.Args(), w.dir.path());
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, "Error: " + std::string(what) + " " + device +
                           " is a device, not a file - aborting.\n");
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(w.dir.Read(Stats), EarlierRecord);
      EXPECT_FALSE(fs::exists(w.dir.path() / w.set.initial));
      EXPECT_FALSE(fs::exists(w.dir.path() / w.set.dynamical));
    }
  }
}

TEST(DeviceInputs, ABatchFileThatIsADeviceIsRefusedAndADeviceInAnItemStopsOnlyThatItem) {
  Workspace w;
  const ZanthRunResult refused = testing::RunZanth({"--batch", "/dev/zero"}, w.dir.path());
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "Error: Batch file /dev/zero is a device, not a file.\n");
  EXPECT_EQ(refused.out, "");

  const InputSet& s = w.set;
  w.dir.Write(
      "batch.txt",
      CrLf({"device", s.projectile, s.target, s.model, s.run, "/dev/zero", "i1.znt", "d1.znt"}) +
          CrLf({"good", s.projectile, s.target, s.model, s.run, s.impact, "i2.znt", "d2.znt"}));
  const ZanthRunResult batch = testing::RunZanth({"--batch", "batch.txt"}, w.dir.path());
  EXPECT_EQ(batch.status, 1);
  EXPECT_EQ(batch.err, "Error: .IMP file /dev/zero is a device, not a file - aborting.\n");
  EXPECT_EQ(CountLines(batch.out, ": Run count: 2"), 1u) << batch.out;
  EXPECT_EQ(w.dir.Read(Stats).find("/dev/zero"), std::string::npos);
  EXPECT_TRUE(fs::exists(w.dir.path() / "d2.znt"));
  EXPECT_FALSE(fs::exists(w.dir.path() / "d1.znt"));
}

// Writes head, `length` bytes of `fill` a mebibyte at a time, then tail: the test itself
// never holds the long line.
void WriteLongLine(const fs::path& file, const std::string& head, std::size_t length, char fill,
                   const std::string& tail) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << head;
  const std::string chunk(std::size_t{1} << 20, fill);
  for (std::size_t left = length; left > 0;) {
    const std::size_t n = std::min(left, chunk.size());
    out.write(chunk.data(), static_cast<std::streamsize>(n));
    left -= n;
  }
  out << tail;
  ASSERT_TRUE(out.good()) << file;
}

TEST(LongLines, NameLinesOfThreeHundredMegabytesAreCutAndTakeLittleMemory) {
  constexpr std::size_t LineLength = std::size_t{300} << 20;
  // Keeping the line would take more than this; reading it past costs a buffer.
  constexpr long MemoryBoundKiB = 100 << 10;
  const std::string slab = testing::CopperSlab(2, "");
  const std::size_t firstLineEnd = slab.find("\r\n");
  struct Case {
    const char* what;
    std::string InputSet::*input;
    std::string head, tail;
    std::string logPrefix;  // the log line that shows the name, before it
  };
  const Case cases[] = {
      {"projectile name", &InputSet::projectile, "0.1 18 39.948 ", "\r\n",
       ": Projectile: 0.100 keV "},
      // The name starts with the blank that ended the mass.
      {"target name", &InputSet::target, slab.substr(0, firstLineEnd), slab.substr(firstLineEnd),
       ": Target : "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workspace w;
    WriteLongLine(w.dir.path() / (w.set.*c.input), c.head, LineLength, 'N', c.tail);
    const ZanthRunResult r =
        testing::RunZanth(ZanthRunOptions{.args = w.set.Args(), .workDir = w.dir.path()});
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(CountLines(r.out, ": Run count: 2"), 1u);
    // Log lines hold 100 bytes.
    const std::string nameLine = (c.logPrefix + std::string(100, 'N')).substr(0, 100);
    EXPECT_GE(CountLines(r.out, nameLine), 1u) << r.out.substr(0, 2000);
    EXPECT_LT(r.peakMemoryKiB, MemoryBoundKiB);
  }
}

// An address-space limit makes the memory run out where the program asks for much of it.
// AddressSanitizer reserves terabytes of address space for itself, and reports an
// allocation that fails instead of throwing.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSpaceCanBeLimited = false;
#else
constexpr bool AddressSpaceCanBeLimited = true;
#endif
// zanth-run needs about 16 MB to run a small target. A chain of 8190 atoms 0.6 A apart
// with a cut-off of 299 A gives every atom 498 partners ahead of it: partner rows of
// 130 MB and more.
constexpr long long SmallMemory = 96LL << 20;

TEST(OutOfMemory, ATargetTooLargeForTheMemoryEndsWithOneLineAndStatusOne) {
  if (!AddressSpaceCanBeLimited) GTEST_SKIP() << "address space limited by the sanitizer";
  Workspace w;
  std::string chain;
  for (int k = 0; k < 8190; ++k) chain += std::to_string(0.6 * k) + " 0.0 0.0 29 63.546\r\n";
  w.dir.Write(w.set.target, chain);
  // No Morse potential, so that the cut-off may reach beyond the Morse table.
  w.dir.Write(w.set.model, testing::CopperModelText({{5, "1 Morse option"}}));
  testing::RunParameters run;
  run.Cutoff = "299";
  run.MaxPartners = "500";
  w.dir.Write(w.set.run, testing::RunFileText(run));
  const ZanthRunResult r = testing::RunZanth(ZanthRunOptions{
      .args = w.set.Args(), .workDir = w.dir.path(), .addressSpaceLimit = SmallMemory});
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "zanth-run: out of memory - stopped\n");
  // The log up to there is kept: the summary and the first trajectory's start.
  EXPECT_EQ(CountLines(r.out, ": ==> Ready to run calculations in earnest."), 1u) << r.out;
  EXPECT_EQ(CountLines(r.out, ": Run count: 1"), 1u) << r.out;
}

TEST(OutOfMemory, AMergedTableTooLargeForTheMemoryEndsWithOneLineAndStatusOne) {
  if (!AddressSpaceCanBeLimited) GTEST_SKIP() << "address space limited by the sanitizer";
  TempDir dir;
  // 300 MB of zero bytes that take no disk: one line the merge reads whole.
  std::ofstream(dir.path() / "slice.csv").close();
  fs::resize_file(dir.path() / "slice.csv", std::uintmax_t{300} << 20);
  const ZanthRunResult r =
      testing::RunZanth(ZanthRunOptions{.args = {"--results", "merged.csv", "slice.csv"},
                                        .workDir = dir.path(),
                                        .program = ZANTH_MERGE_BINARY,
                                        .addressSpaceLimit = SmallMemory});
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "zanth-merge: out of memory - stopped\n");
  EXPECT_FALSE(fs::exists(dir.path() / "merged.csv"));
}

}  // namespace
}  // namespace zanth
