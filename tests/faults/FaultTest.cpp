// zanth-run against a hostile file system: output files and STATS.TXT that cannot be
// written, a full disk, and input files deleted or changed between two impact points.
// Every case must end with a clear message and the documented exit status, without a
// crash, and STATS.TXT must only ever grow by whole records.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "InputSet.h"
#include "TempDir.h"
#include "TextLines.h"
#include "ZanthRunFifos.h"
#include "ZanthRunProcess.h"

namespace zanth {
namespace {

namespace fs = std::filesystem;
using testing::InputSet;
using testing::StatsAngles;
using testing::TempDir;
using testing::ZanthRunOptions;
using testing::ZanthRunResult;

const std::string Stats = "STATS.TXT";
const std::string EarlierRecord =
    "\r\nold.prj old.trg old.mdl\r\nold.run old.imp old-ini.znt old-dyn.znt\r\n" + StatsAngles;
const std::string InitialisationBox =
    "Error: Initialisation error - aborting.\n  .RUN, .IMP or .TRG file format/data error.\n";

// A work directory with the input set and a STATS.TXT holding one earlier record.
struct Workspace {
  explicit Workspace(bool unprivileged = false) : unprivileged(unprivileged) {
    testing::WriteInputSet(dir, set);
    dir.Write(Stats, EarlierRecord);
    if (unprivileged) {
      // User nobody must be able to work here; only what a case spoils stays closed.
      fs::permissions(dir.path(), fs::perms::all);
      fs::permissions(dir / Stats, fs::perms(0666));
    }
  }
  ZanthRunResult Run(ZanthRunOptions options = {}) const {
    options.args = set.Args();
    options.workDir = dir.path();
    options.unprivileged = unprivileged;
    return testing::RunZanth(options);
  }
  std::string NewRecord() const { return "\r\n" + set.StatsNames() + StatsAngles; }

  TempDir dir;
  InputSet set;
  bool unprivileged;
};

void ExpectNoCrash(const ZanthRunResult& r) {
  EXPECT_EQ(r.signal, 0) << "stderr:\n" << r.err;
  EXPECT_EQ(r.ErrLinesWith("Sanitizer").size(), 0u) << r.err;
  EXPECT_EQ(r.ErrLinesWith("runtime error").size(), 0u) << r.err;
}

enum class StatsAfter { Appended, NamesOnly, Unchanged, NotARegularFile };

struct OutputFault {
  const char* what;
  std::function<void(Workspace&)> spoil;
  std::vector<std::string> lost;  // files whose loss must be said, once each
  StatsAfter stats = StatsAfter::Appended;
  long long fileSizeLimit = -1;
  bool unprivileged = false;
};

TEST(OutputFaults, EachLostFileIsSaidOnceAndTheRunGoesOn) {
  const auto folderAt = [](const std::string& name) {
    return [name](Workspace& w) { fs::create_directory(w.dir / name); };
  };
  const auto readOnlyAt = [](const std::string& name) {
    return [name](Workspace& w) {
      w.dir.Write(name, "earlier contents");
      fs::permissions(w.dir / name, fs::perms(0444));
    };
  };
  const auto fullDeviceAt = [](const std::string& name) {
    return [name](Workspace& w) { fs::create_symlink("/dev/full", w.dir / name); };
  };
  // Writes past this size fail: the 19 records of a frame are 684 bytes.
  constexpr long long SmallDisk = 512;
  const auto statsFilledTo = [](long long size) {
    return [size](Workspace& w) {
      w.dir.Write(Stats, std::string(size - EarlierRecord.size(), 'x') + EarlierRecord);
    };
  };
  const std::size_t namesSize = 2 + InputSet().StatsNames().size();
  const OutputFault cases[] = {
      {"output folder missing",
       [](Workspace& w) {
         w.set.initial = "missing/ini.znt";
         w.set.dynamical = "missing/dyn.znt";
       },
       {"missing/ini.znt", "missing/dyn.znt"}},
      {"folder in place of the initial-conditions file", folderAt("ini.znt"), {"ini.znt"}},
      {"folder in place of the dynamical-variables file", folderAt("dyn.znt"), {"dyn.znt"}},
      {"read-only initial-conditions file",
       readOnlyAt("ini.znt"),
       {"ini.znt"},
       StatsAfter::Appended,
       -1,
       true},
      {"read-only dynamical-variables file",
       readOnlyAt("dyn.znt"),
       {"dyn.znt"},
       StatsAfter::Appended,
       -1,
       true},
      {"initial-conditions file on a full device", fullDeviceAt("ini.znt"), {"ini.znt"}},
      {"dynamical-variables file on a full device", fullDeviceAt("dyn.znt"), {"dyn.znt"}},
      {"full disk for the output files",
       [](Workspace&) {},
       {"ini.znt", "dyn.znt"},
       StatsAfter::Appended,
       SmallDisk},
      {"full disk for STATS.TXT too",
       [](Workspace& w) { w.dir.Write(Stats, std::string(SmallDisk, 'x') + EarlierRecord); },
       {"ini.znt", "dyn.znt", Stats},
       StatsAfter::Unchanged,
       SmallDisk},
      // The appends that do not fit are cut off again: whole records only.
      {"disk full in the middle of the file names",
       statsFilledTo(SmallDisk - 10),
       {"ini.znt", "dyn.znt", Stats},
       StatsAfter::Unchanged,
       SmallDisk},
      {"disk full in the middle of the angles",
       statsFilledTo(SmallDisk - namesSize - 10),
       {"ini.znt", "dyn.znt", Stats},
       StatsAfter::NamesOnly,
       SmallDisk},
      {"read-only folder",
       [](Workspace& w) {
         fs::remove(w.dir / Stats);
         fs::permissions(w.dir.path(), fs::perms(0555));
       },
       {"ini.znt", "dyn.znt", Stats},
       StatsAfter::NotARegularFile,
       -1,
       true},
      {"folder in place of STATS.TXT",
       [](Workspace& w) {
         fs::remove(w.dir / Stats);
         fs::create_directory(w.dir / Stats);
       },
       {Stats},
       StatsAfter::NotARegularFile},
      {"read-only STATS.TXT",
       [](Workspace& w) { fs::permissions(w.dir / Stats, fs::perms(0444)); },
       {Stats},
       StatsAfter::Unchanged,
       -1,
       true},
      {"STATS.TXT on a full device",
       [](Workspace& w) {
         fs::remove(w.dir / Stats);
         fs::create_symlink("/dev/full", w.dir / Stats);
       },
       {Stats},
       StatsAfter::NotARegularFile},
  };
  for (const OutputFault& c : cases) {
    SCOPED_TRACE(c.what);
    Workspace w(c.unprivileged);
    c.spoil(w);
    const bool statsIsFile = fs::is_regular_file(fs::symlink_status(w.dir / Stats));
    const std::string statsBefore = statsIsFile ? w.dir.Read(Stats) : "";
    ZanthRunOptions options;
    options.fileSizeLimit = c.fileSizeLimit;
    const ZanthRunResult r = w.Run(options);

    if (c.unprivileged) fs::permissions(w.dir.path(), fs::perms::all);

    ExpectNoCrash(r);
    // Every impact point ran, but not everything was written; nothing is asked.
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(r.OutLinesWith(": Run count: ").size(), 2u) << r.out;
    EXPECT_EQ(r.ErrLinesWith("").size(), c.lost.size()) << r.err;
    for (const std::string& name : c.lost) {
      EXPECT_EQ(r.OutLinesWith(": Cannot write " + name + " - output to it is lost").size(), 1u)
          << name << " in\n"
          << r.out;
      const std::vector<std::string> warnings =
          r.ErrLinesWith("Warning: Cannot write " + name + " (");
      ASSERT_EQ(warnings.size(), 1u) << name << " in\n" << r.err;
      EXPECT_TRUE(warnings[0].ends_with(") - output to it is lost")) << warnings[0];
    }
    switch (c.stats) {
      case StatsAfter::Appended:
        EXPECT_EQ(w.dir.Read(Stats), statsBefore + w.NewRecord());
        break;
      case StatsAfter::NamesOnly:
        EXPECT_EQ(w.dir.Read(Stats), statsBefore + "\r\n" + w.set.StatsNames());
        break;
      case StatsAfter::Unchanged:
        EXPECT_EQ(w.dir.Read(Stats), statsBefore);
        break;
      case StatsAfter::NotARegularFile:
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(w.dir / Stats)));
        break;
    }
  }
}

// A log that cannot be written ends nothing: the run goes on to its end (STATS.TXT gets
// its closing line) and the loss is said, with the reason.
TEST(OutputFaults, LostLogIsSaidOnceOnStderrAndTheRunGoesOn) {
  const std::string lostLog = "Warning: Cannot write the log to stdout (";
  struct Case {
    const char* what;
    ZanthRunOptions options;
    std::string reason;
    std::size_t logLines;  // log lines that reached their reader
    int impacts = 2;
  };
  // The log of two impact points runs to about 2.8 kB. Eighty overfill a pipe (64 kB),
  // so that the run is still writing when head has gone.
  const Case cases[] = {
      {"full device", {.stdoutFile = "/dev/full"}, "No space left on device", 0},
      {"a pipe closed after one line (| head -1)",
       {.shellCommand = "\"$@\" | head -1; exit \"${PIPESTATUS[0]}\""},
       "Broken pipe",
       1,
       80},
      {"file-size limit (ulimit -f)", {.fileSizeLimit = 2048}, "File too large", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workspace w;
    w.dir.Write(w.set.impact, testing::ImpactPoints(c.impacts));
    ZanthRunOptions options = c.options;
    const fs::path logFile = w.dir / "log.txt";
    if (options.fileSizeLimit >= 0) {
      // Each frame of 19 records on a disk of its own: the limit holds only the log.
      w.set.dynamical = "/dev/null";
      options.stdoutFile = logFile;
    }
    const ZanthRunResult r = w.Run(options);

    ExpectNoCrash(r);
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(r.err, lostLog + c.reason + ") - the rest of it is lost\n");
    if (options.stdoutFile == logFile) {
      const std::string log = testing::ReadFile(logFile);
      EXPECT_EQ(log.size(), 2048u);
      EXPECT_EQ(log.rfind(": Cumulative error"), std::string::npos);
    } else {
      EXPECT_EQ(testing::Lines(r.out).size(), c.logLines) << r.out;
    }
    EXPECT_EQ(w.dir.Read(Stats), EarlierRecord + w.NewRecord());
  }
}

TEST(OutputFaults, ReadOnlyOutputFileKeepsItsContents) {
  Workspace w(true);
  w.dir.Write("ini.znt", "earlier contents");
  fs::permissions(w.dir / "ini.znt", fs::perms(0444));
  const ZanthRunResult r = w.Run();
  ExpectNoCrash(r);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(w.dir.Read("ini.znt"), "earlier contents");
}

// Which input file the run reads through a FIFO, and what happens to it once the
// first impact point has opened it.
struct InputChange {
  const char* what;
  bool target;  // the target file; otherwise the model file
  std::function<void(const Workspace&, const fs::path&)> change;
  int exitStatus;
  std::string err;                    // stderr, whole
  std::vector<std::string> outLines;  // stdout lines that must appear, in order
};

TEST(InputFaults, FilesDeletedOrChangedBetweenImpactPoints) {
  const auto deleted = [](const Workspace&, const fs::path& p) { fs::remove(p); };
  const auto replacedBy = [](std::string bytes) {
    return [bytes](const Workspace&, const fs::path& p) { testing::PlaceFile(p, bytes); };
  };
  std::string brokenModel = testing::CopperModel();
  brokenModel.replace(brokenModel.find("1.0 a01"), 3, "1,0");
  const InputChange cases[] = {
      {"target deleted",
       true,
       deleted,
       1,
       "Error: File format error in .TRG file at line 1 - aborting\n" + InitialisationBox +
           "zanth-run: cu.trg, given as the target file (argument 2): No such file or directory\n",
       {": Run count: 1", ": Target : Cu(100) slab", ": Run count: 2"}},
      {"target cut to one layer",
       true,
       replacedBy(testing::CopperSlab(1)),
       1,
       "Error: File format error in .TRG file at line 10 - aborting\n" + InitialisationBox +
           "zanth-run: cu.trg, given as the target file (argument 2): line 10: the file ends before atom 10 of the 18 it held when the"
           " simulation began\n",
       {": Run count: 2", ": Target : Cu(100) slab"}},
      {"target renamed",
       true,
       replacedBy(testing::CopperSlab(2, "Cu(100) renamed")),
       0,
       "",
       {": Target : Cu(100) slab", ": Run count: 2", ": Target : Cu(100) renamed"}},
      {"model deleted",
       false,
       deleted,
       1,
       InitialisationBox +
           "zanth-run: cu.mdl, given as the model file (argument 3): No such file or directory\n",
       {": Run count: 2", ": Cannot open cu.mdl ...Aborting"}},
      {"model with a bad number",
       false,
       replacedBy(brokenModel),
       1,
       "Error: Format error in cu.mdl.\n" + InitialisationBox +
           "zanth-run: cu.mdl, given as the model file (argument 3): line 2: \"1,0\" is not a number\n",
       {": Run count: 2"}},
  };
  for (const InputChange& c : cases) {
    SCOPED_TRACE(c.what);
    Workspace w;
    const fs::path served = w.dir / (c.target ? w.set.target : w.set.model);
    const std::string bytes = w.dir.Read(served.filename().string());
    testing::PlaceFifo(served);
    bool servedAll = false;
    ZanthRunOptions options;
    // The target is opened once to count its lines and once per impact point; the
    // model once per impact point.
    options.alongside = [&](pid_t, const std::atomic<bool>& gone) {
      if (c.target &&
          !testing::ServeFifoOnce(served, bytes, gone, [&] { testing::PlaceFifo(served); }))
        return;
      servedAll = testing::ServeFifoOnce(served, bytes, gone, [&] { c.change(w, served); });
    };
    const ZanthRunResult r = w.Run(options);

    ExpectNoCrash(r);
    EXPECT_TRUE(servedAll) << "the run did not open " << served << " as often as expected";
    EXPECT_EQ(r.status, c.exitStatus) << r.err;
    EXPECT_EQ(r.err, c.err);
    std::size_t from = 0;
    for (const std::string& line : c.outLines) {
      const std::size_t at = r.out.find(line + "\n", from);
      EXPECT_NE(at, std::string::npos) << line << " (in order) in\n" << r.out;
      if (at != std::string::npos) from = at + line.size();
    }
    // Both impact points were started, so the record closes with its angles.
    EXPECT_EQ(w.dir.Read(Stats), EarlierRecord + w.NewRecord());
  }
}

TEST(InputFaults, AtomWrittenTwiceIsRefusedBeforeItsInfiniteEnergyReachesTheReports) {
  // Line 19 repeats line 5. In a static lattice the two atoms would coincide and every
  // energy line read INF or NAN; displaced, they would fly apart with keV between them.
  for (const char* lattice : {"0 static lattice", "1 static lattice"}) {
    SCOPED_TRACE(lattice);
    Workspace w;
    const std::string slab = testing::CopperSlab();
    std::size_t lineFive = 0;
    for (int line = 1; line < 5; ++line) lineFive = slab.find("\r\n", lineFive) + 2;
    w.dir.Write(w.set.target,
                slab + slab.substr(lineFive, slab.find("\r\n", lineFive) + 2 - lineFive));
    std::string model = testing::CopperModel();
    model.replace(model.find("0 static lattice"), 16, lattice);
    w.dir.Write(w.set.model, model);
    const ZanthRunResult r = w.Run();

    ExpectNoCrash(r);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(
        r.err,
        "Error: File format error in .TRG file at line 19 - aborting\n" + InitialisationBox +
            "zanth-run: cu.trg, given as the target file (argument 2): line 19: the atom lies within 0.50 A of the atom of"
            " line 5\n");
    EXPECT_EQ(r.OutLinesWith(": Atom of line 19 lies within 0.50 A of the atom of line 5").size(),
              1u)
        << r.out;
    EXPECT_EQ(r.OutLinesWith("INF").size() + r.OutLinesWith("NAN").size(), 0u) << r.out;
    EXPECT_EQ(w.dir.Read(Stats), EarlierRecord + w.NewRecord());
  }
}

}  // namespace
}  // namespace zanth
