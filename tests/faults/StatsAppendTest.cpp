// STATS.TXT only ever grows by whole appends (the file names at a simulation's start,
// the angles at its end): on a disk that fills up in the middle of one, and with
// several runs appending to it at once.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "InputSet.h"
#include "TempDir.h"
#include "ZanthRunProcess.h"

namespace zanth {
namespace {

namespace fs = std::filesystem;
using testing::InputSet;
using testing::StatsAngles;
using testing::TempDir;
using testing::ZanthRunResult;

const std::string Stats = "STATS.TXT";

// A tmpfs of a few pages at `where`, in a mount namespace of this test process's own,
// so that nothing outside sees it and it goes when the process ends.
class SmallDisk {
 public:
  explicit SmallDisk(const fs::path& where) : where_(where) {
    fs::create_directory(where);
    if (unshare(CLONE_NEWNS) != 0) {
      problem_ = std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
    } else if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      problem_ = std::string("making / private: ") + std::strerror(errno);
    } else if (mount("tmpfs", where.c_str(), "tmpfs", 0, "size=64k") != 0) {
      problem_ = std::string("mounting a tmpfs: ") + std::strerror(errno);
    }
  }
  ~SmallDisk() {
    if (problem_.empty()) umount2(where_.c_str(), MNT_DETACH);
  }
  // Why the disk could not be set up; empty when it is there.
  const std::string& Problem() const { return problem_; }

  // Takes every free page, so that a write that needs another one fails.
  void Fill() const {
    std::ofstream filler(where_ / "filler", std::ios::binary);
    const std::string page(4096, 'f');
    while (filler.write(page.data(), page.size())) filler.flush();
  }
  unsigned long FreeBytes() const {
    struct statvfs figures {};
    statvfs(where_.c_str(), &figures);
    return figures.f_bavail * figures.f_frsize;
  }

 private:
  fs::path where_;
  std::string problem_;
};

TEST(StatsAppend, ADiskFullInTheMiddleOfAnAppendLeavesWholeRecords) {
  TempDir dir;
  const SmallDisk disk(dir.path() / "disk");
  if (!disk.Problem().empty()) {
    GTEST_SKIP() << "no small tmpfs (" << disk.Problem()
                 << "); OutputFaults.EachLostFileIsSaidOnceAndTheRunGoesOn cuts the append "
                    "short with a file-size limit instead";
  }
  // Everything but STATS.TXT off the small disk.
  InputSet set;
  testing::WriteInputSet(dir, set);
  for (std::string* name : {&set.projectile, &set.target, &set.model, &set.run, &set.impact,
                            &set.initial, &set.dynamical}) {
    *name = "../" + *name;
  }
  const std::string names = "\r\n" + set.StatsNames();
  const std::string earlier = "\r\nold.prj old.trg old.mdl\r\nold.run old.imp o.znt d.znt\r\n";
  struct Case {
    const char* what;
    std::size_t room;      // bytes left in STATS.TXT's last page
    std::string appended;  // what STATS.TXT must have gained
  };
  const Case cases[] = {
      {"in the file names", 10, ""},
      {"in the angles", names.size() + 10, names},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path work = dir.path() / "disk";
    fs::remove(work / "filler");
    const std::string before = std::string(4096 - c.room - earlier.size(), 'x') + earlier;
    dir.Write("disk/" + Stats, before);
    disk.Fill();
    ASSERT_EQ(disk.FreeBytes(), 0u);
    const ZanthRunResult r = testing::RunZanth(set.Args(), work);

    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(r.err,
              "Warning: Cannot write STATS.TXT (No space left on device) - output to it is lost\n");
    EXPECT_EQ(dir.Read("disk/" + Stats), before + c.appended);
  }
}

// Splits STATS.TXT into the appends it is made of, each one of `known`; false at the
// first stretch that is none of them (a torn or interleaved record).
bool SplitIntoAppends(const std::string& text, const std::vector<std::string>& known,
                      std::map<std::string, int>& counts) {
  for (std::size_t at = 0; at < text.size();) {
    bool matched = false;
    for (const std::string& record : known) {
      if (text.compare(at, record.size(), record) == 0) {
        ++counts[record];
        at += record.size();
        matched = true;
        break;
      }
    }
    if (!matched) {
      ADD_FAILURE() << "no whole record at byte " << at << ": " << text.substr(at, 80);
      return false;
    }
  }
  return true;
}

TEST(StatsAppend, RunsAppendingAtOnceNeverInterleaveInsideARecord) {
  // Input names of some 3 kB each ("./" repeated) make the names record over 20 kB:
  // more than one buffer of a stream, so that only a single write keeps it whole.
  constexpr int Runs = 6;
  constexpr int Rounds = 5;
  TempDir dir;
  InputSet set;
  testing::WriteInputSet(dir, set, 1);
  std::string longWay;
  for (int k = 0; k < 1500; ++k) longWay += "./";
  for (std::string* name : {&set.projectile, &set.target, &set.model, &set.run, &set.impact}) {
    *name = longWay + *name;
  }
  std::vector<InputSet> sets(Runs, set);
  std::vector<std::string> known = {StatsAngles};
  for (int k = 0; k < Runs; ++k) {
    sets[k].initial = "ini-" + std::to_string(k) + ".znt";
    sets[k].dynamical = "dyn-" + std::to_string(k) + ".znt";
    known.push_back("\r\n" + sets[k].StatsNames());
  }
  for (int round = 0; round < Rounds; ++round) {
    std::vector<std::unique_ptr<testing::ZanthRunProcess>> running;
    for (const InputSet& s : sets) {
      running.push_back(std::make_unique<testing::ZanthRunProcess>(
          testing::ZanthRunOptions{.args = s.Args(), .workDir = dir.path()}));
    }
    for (auto& process : running) {
      const ZanthRunResult r = process->Finish();
      EXPECT_EQ(r.status, 0) << r.err;
    }
  }
  std::map<std::string, int> counts;
  ASSERT_TRUE(SplitIntoAppends(dir.Read(Stats), known, counts));
  EXPECT_EQ(counts[StatsAngles], Runs * Rounds);
  for (int k = 0; k < Runs; ++k) EXPECT_EQ(counts[known[k + 1]], Rounds) << "run " << k;
}

}  // namespace
}  // namespace zanth
