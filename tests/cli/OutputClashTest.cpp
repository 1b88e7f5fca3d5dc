// The real zanth-run refusing an output that is also an input, or another output,
// however the name is spelled: nothing written, every byte in the folder as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "SimulationInputs.h"
#include "TempDir.h"
#include "TextLines.h"
#include "ZanthRunProcess.h"

namespace zanth {
namespace {

namespace fs = std::filesystem;
using testing::CrLf;
using testing::TempDir;
using testing::ZanthRunResult;

// The roles in the order of the command line, the outputs in the order they are checked.
enum Role { Prj, Trg, Mdl, Run, Imp, Results, Emitted, Ini, Dyn, Stats, RoleCount };
// The order of the enumerators matters. The inputs come before the outputs, so "other > Imp" means
// an output, and an output is tested against every role with a smaller value. The arrays below are
// indexed by role and must keep the same order.
constexpr Role Outputs[] = {Results, Emitted, Ini, Dyn, Stats};

// These words appear in the expected messages exactly as written here, for either side of a clash.
const char* const RoleText[RoleCount] = {"the projectile file",
                                         "the target file",
                                         "the model file",
                                         "the run file",
                                         "the impact-point file",
                                         "the results table",
                                         "the emitted table",
                                         "the initial-conditions file",
                                         "the dynamical-variables file",
                                         "the simulation record"};

// STATS.TXT is the one name that the command line cannot change, so the tests bring the other file
// to it.
const char* const DefaultName[RoleCount] = {"ar.prj",  "cu.trg",      "cu.mdl",      "cu.run",
                                            "cu.imp",  "results.csv", "emitted.csv", "ini.znt",
                                            "dyn.znt", "STATS.TXT"};

// The input texts of a run that would work.
std::vector<std::string> InputTexts() {
  // Returned in the order Prj to Imp, so that a role is also the index of its text.
  const testing::SimulationInputs inputs;
  return {inputs.Projectile, inputs.Target, inputs.Model, testing::RunFileText(inputs.Run),
          inputs.Impact};
}

// The first three can be matched by working on the path. A symbolic link has to be followed, and a
// hard link has no path in common with the file, so only the identity of the file itself reveals
// it.
enum class Spelling { Same, DotDot, Absolute, SymbolicLink, HardLink };
constexpr Spelling Spellings[] = {Spelling::Same, Spelling::DotDot, Spelling::Absolute,
                                  Spelling::SymbolicLink, Spelling::HardLink};
// Indexed by the value of Spelling, so a new enumerator needs an entry here and in Spellings.
const char* const SpellingText[] = {"same name", "./x/../", "absolute", "symbolic link",
                                    "hard link"};

// Another name of the file `name` in dir, made as the spelling needs.
std::string Spell(const TempDir& dir, const std::string& name, Spelling spelling) {
  // Call this once the file exists: a hard link cannot be made to a missing file. All spellings
  // but the absolute one are relative to dir, the folder in which the program is run.
  switch (spelling) {
    case Spelling::Same:
      return name;
    case Spelling::DotDot:
      // The system resolves x before it goes back up, so the path is usable only if the folder x
      // exists.
      fs::create_directories(dir.path() / "x");
      return "./x/../" + name;
    case Spelling::Absolute:
      return dir / name;
    case Spelling::SymbolicLink:
      // The link holds the bare name, which is resolved from the folder of the link and so leads
      // to the file beside it.
      fs::create_symlink(name, dir.path() / ("link-" + name));
      return "link-" + name;
    case Spelling::HardLink:
      fs::create_hard_link(dir.path() / name, dir.path() / ("hard-" + name));
      return "hard-" + name;
  }
  return name;
}

// The parameter is a reference to an array of exactly RoleCount names, so a shorter array does not
// compile. name[Stats] is left out, as no argument sets it.
std::vector<std::string> Arguments(const std::string (&name)[RoleCount]) {
  return {"--results", name[Results], "--emitted", name[Emitted], name[Prj], name[Trg],
          name[Mdl],   name[Run],     name[Imp],   name[Ini],     name[Dyn]};
}

// The output being checked comes first and the file it collides with second, each as it was
// spelled in the arguments and not in a resolved form.
std::string Refusal(Role output, const std::string& outputName, Role other,
                    const std::string& otherName) {
  return std::string("zanth-run: ") + RoleText[output] + " \"" + outputName +
         "\" is the same file as " + RoleText[other] + " \"" + otherName +
         "\"; nothing was written\n";
}

// Every output role against every input role and against every output checked before
// it, each under every spelling: the file they share is the other role's, except for
// STATS.TXT, whose name is fixed, so there the other role names STATS.TXT. The shared
// file exists beforehand: an input holds its text, an output earlier bytes.
TEST(OutputClash, EveryOutputAgainstEveryInputAndEveryOtherOutputIsRefused) {
  const std::vector<std::string> inputTexts = InputTexts();
  const std::string earlierStats = "earlier simulation\r\n";
  for (const Role output : Outputs) {
    // The roles below each output number 5, 6, 7, 8 and 9, which makes 35 pairs, and with five
    // spellings 175 runs of the program.
    for (int o = Prj; o < output; ++o) {
      const Role other = static_cast<Role>(o);
      for (const Spelling spelling : Spellings) {
        SCOPED_TRACE(std::string(RoleText[output]) + " as " + RoleText[other] + ", " +
                     SpellingText[static_cast<int>(spelling)]);
        TempDir dir;
        std::string name[RoleCount];
        for (int r = Prj; r < RoleCount; ++r) name[r] = DefaultName[r];
        // Done before any file is written, so that the other role's contents land in STATS.TXT
        // itself. With the target as the other role, the atoms are written to STATS.TXT, and a
        // hard link turns the argument into hard-STATS.TXT.
        if (output == Stats) name[other] = DefaultName[Stats];
        for (int r = Prj; r <= Imp; ++r) dir.Write(name[r], inputTexts[r]);
        // Inputs were written on the line above; an output needs earlier bytes of its own, so that
        // emptying it would show and a hard link to it can be made.
        if (other > Imp) dir.Write(name[other], "earlier output\n");
        // Skipped when the other role already occupies STATS.TXT, as its contents would be
        // replaced by the earlier record.
        if (name[other] != DefaultName[Stats]) dir.Write(DefaultName[Stats], earlierStats);

        // The spelled name goes to the side whose name can vary: the output as a rule, the other
        // role when the output is STATS.TXT.
        if (output == Stats) {
          name[other] = Spell(dir, name[other], spelling);
        } else {
          name[output] = Spell(dir, name[other], spelling);
        }
        // Taken after Spell, which may add a link or a folder of its own. From here on, only the
        // program could change the folder.
        const std::map<std::string, std::string> before = dir.Files();
        const ZanthRunResult result = testing::RunZanth(Arguments(name), dir.path());

        // A refused command line ends with 2, which sets it apart from the 1 of a simulation that
        // fails.
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, Refusal(output, name[output], other, name[other]));
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(dir.Files(), before) << "nothing created, emptied or appended to";
      }
    }
  }
}

// A link whose target does not exist yet: the write through it would create that
// target, which the other output then truncates.
TEST(OutputClash, ALinkToAnOutputNotYetWrittenIsThatOutput) {
  TempDir dir;
  testing::SimulationInputs().Write(dir);
  // The link is left dangling on purpose, as ini.znt has not been written. Comparing only files
  // that exist would miss this clash.
  fs::create_symlink("ini.znt", dir.path() / "dyn.znt");
  const ZanthRunResult result = testing::RunZanth(
      {"ar.prj", "cu.trg", "cu.mdl", "cu.run", "cu.imp", "ini.znt", "dyn.znt"}, dir.path());
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, Refusal(Dyn, "dyn.znt", Ini, "ini.znt"));
  // Also shows that the check did not create the file in the course of looking at it.
  EXPECT_FALSE(fs::exists(dir.path() / "ini.znt"));
  EXPECT_FALSE(fs::exists(dir.path() / "STATS.TXT"));
}

// /dev/null keeps nothing, so both data files may go there; a sibling folder's file
// of the same name is another file.
TEST(OutputClash, NamesThatOnlyLookAlikeStillRun) {
  TempDir dir;
  testing::SimulationInputs().Write(dir);
  dir.Write("other/cu.trg", "");
  // The first pair names one device twice. In the second, other/cu.trg shares only its last part
  // with the target file, and the dotted path leads to a file that nothing else uses.
  const std::vector<std::vector<std::string>> outputs = {{"/dev/null", "/dev/null"},
                                                         {"other/cu.trg", "./x/../dyn.znt"}};
  // Needed for ./x/../dyn.znt to resolve when the program opens it.
  fs::create_directory(dir.path() / "x");
  for (const auto& names : outputs) {
    std::vector<std::string> arguments = {"ar.prj", "cu.trg", "cu.mdl", "cu.run", "cu.imp"};
    arguments.insert(arguments.end(), names.begin(), names.end());
    const ZanthRunResult result = testing::RunZanth(arguments, dir.path());
    EXPECT_EQ(result.status, 0) << names[0] << ": " << result.err;
  }
}

// Holds a folder with a working set of inputs for batches. The framework builds a new fixture for
// every test, so each one starts with a folder free of the others' outputs.
class BatchClash : public ::testing::Test {
 protected:
  BatchClash() {
    testing::SimulationInputs inputs;
    inputs.Run.SamplingMode = "1";  // every item writes its dynamical-variables file
    inputs.Run.TerminationTime = "0.05";
    inputs.Write(dir);
    fs::create_directory(dir.path() / "x");
  }

  // Builds the eight lines of one item. Model and target have defaults because few items change
  // them, and the model comes first in the parameters although the target comes first in the file.
  static std::string Item(const std::string& label, const std::string& ini, const std::string& dyn,
                          const std::string& model = "cu.mdl",
                          const std::string& target = "cu.trg") {
    return CrLf({label, "ar.prj", target, model, "cu.run", "cu.imp", ini, dyn});
  }

  TempDir dir;
};

TEST_F(BatchClash, TheItemWhoseOutputsClashIsSkippedAndTheRestRuns) {
  fs::create_symlink("i3.znt", dir.path() / "link-i3.znt");
  // Joined piece by piece because a literal with a NUL inside would be cut there when turned into
  // a string. The name has eight characters, but a system call stops at the NUL and opens cu.trg.
  const std::string hiddenTarget = std::string("cu.trg") + '\0' + "x";
  const std::string batch = Item("good", "i1.znt", "d1.znt") +
                            Item("ini is the target", "./x/../cu.trg", "d2.znt") +
                            Item("dyn is ini", "i3.znt", "link-i3.znt") +
                            Item("ini is the batch", "batch.txt", "d4.znt") +
                            Item("model is STATS.TXT", "i5.znt", "d5.znt", "STATS.TXT") +
                            Item("dyn is the table", "i6.znt", "results.csv") +
                            Item("the system sees up to the NUL", hiddenTarget, "d7.znt") +
                            Item("good", "i8.znt", "d8.znt");
  dir.Write("batch.txt", batch);
  // Kept to show later that neither item 2 nor item 7, which both lead to this file, wrote to it.
  const std::string target = dir.Read("cu.trg");

  const ZanthRunResult result =
      testing::RunZanth({"--results", "results.csv", "--batch", "batch.txt"}, dir.path());

  EXPECT_EQ(result.status, 1);
  // Items 2 to 7 clash, and items 1 and 8 run. The numbers in the messages count from 1 over the
  // whole batch, skipped items included.
  EXPECT_EQ(result.ErrLinesWith("items skipped"), std::vector<std::string>{"6 of 8 items skipped"});
  EXPECT_EQ(result.ErrLinesWith("Skipped batch item"),
            (std::vector<std::string>{
                "Skipped batch item 2: the initial-conditions file \"./x/../cu.trg\" is the same "
                "file as the target file \"cu.trg\"",
                "Skipped batch item 3: the dynamical-variables file \"link-i3.znt\" is the same "
                "file as the initial-conditions file \"i3.znt\"",
                "Skipped batch item 4: the initial-conditions file \"batch.txt\" is the same file "
                "as the batch information file \"batch.txt\"",
                "Skipped batch item 5: the simulation record \"STATS.TXT\" is the same file as the "
                "model file \"STATS.TXT\"",
                "Skipped batch item 6: the dynamical-variables file \"results.csv\" is the same "
                "file as the results table \"results.csv\"",
                "Skipped batch item 7: the initial-conditions file \"" + hiddenTarget +
                    "\" is the same file as the target file \"cu.trg\""}));
  // One line for each good item; item 8 proves that the batch goes on after the skipped ones.
  EXPECT_EQ(result.OutLinesWith(": Run count: 1").size(), 2u);
  EXPECT_EQ(dir.Read("cu.trg"), target);
  EXPECT_EQ(dir.Read("batch.txt"), batch);
  EXPECT_FALSE(dir.Read("d1.znt").empty());
  EXPECT_FALSE(dir.Read("d8.znt").empty());
  // Looks for the other output of an item as well as the clashing one, since a skipped item must
  // leave neither behind.
  for (const char* skipped : {"d2.znt", "i3.znt", "d4.znt", "i5.znt", "i6.znt", "d7.znt"}) {
    EXPECT_FALSE(fs::exists(dir.path() / skipped)) << skipped;
  }
  // Skipped items add nothing to the record, so the two good items account for 2 x 4 = 8 lines.
  EXPECT_EQ(testing::Lines(dir.Read("STATS.TXT")).size(), 8u) << "two records of four lines";
}

// An earlier item's output would overwrite a later item's input before it is read, a later
// item's output one that an earlier item read: both are skipped, whichever comes first.
TEST_F(BatchClash, NoItemWritesOverAnotherItemsInput) {
  // A copy of the valid target, so that item 2 can really run if its file is left alone.
  dir.Write("second.trg", dir.Read("cu.trg"));
  // Item 1 would write to second.trg before item 2 reads it, item 3 after. The item that only
  // reads the file keeps its turn, and the two that would write to it are dropped.
  const std::string batch = Item("dyn is item 2's target", "i1.znt", "second.trg") +
                            Item("other target", "i2.znt", "d2.znt", "cu.mdl", "second.trg") +
                            Item("ini is item 2's target", "./second.trg", "d3.znt");
  dir.Write("batch.txt", batch);
  const std::string second = dir.Read("second.trg");

  const ZanthRunResult result = testing::RunZanth({"--batch", "batch.txt"}, dir.path());

  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_EQ(result.ErrLinesWith("Skipped batch item"),
            (std::vector<std::string>{
                "Skipped batch item 1: the dynamical-variables file \"second.trg\" is the same "
                "file as the target file of batch item 2 \"second.trg\"",
                "Skipped batch item 3: the initial-conditions file \"./second.trg\" is the same "
                "file as the target file of batch item 2 \"second.trg\""}));
  // Only item 2 reaches a trajectory.
  EXPECT_EQ(result.OutLinesWith(": Run count: 1").size(), 1u);
  EXPECT_EQ(dir.Read("second.trg"), second);
  EXPECT_FALSE(dir.Read("d2.znt").empty());
  for (const char* skipped : {"i1.znt", "d3.znt"}) {
    EXPECT_FALSE(fs::exists(dir.path() / skipped)) << skipped;
  }
}

// The tables are created before the first item runs, so a table that is an item's input
// would already have emptied it: the whole batch is refused, as are the batch's own files.
TEST_F(BatchClash, ATableThatIsAnItemsInputOrABatchOfItsOwnOutputsIsRefusedWhole) {
  const std::string batch = Item("good", "i1.znt", "d1.znt") +
                            Item("other target", "i2.znt", "d2.znt", "cu.mdl", "second.trg");
  dir.Write("batch.txt", batch);
  dir.Write("second.trg", dir.Read("cu.trg"));
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  };
  // In turn: a table that is an item's target, a table that is the batch file, a table that is the
  // record, and a batch file that is the record. In the last two the record is named first, as it
  // is the output checked last.
  const Case cases[] = {
      {{"--results", "./second.trg", "--batch", "batch.txt"},
       "zanth-run: the results table \"./second.trg\" is the same file as the target file of "
       "batch item 2 \"second.trg\"; nothing was written\n"},
      {{"--emitted", "x/../batch.txt", "--batch", "batch.txt"},
       "zanth-run: the emitted table \"x/../batch.txt\" is the same file as the batch "
       "information file \"batch.txt\"; nothing was written\n"},
      {{"--results", "STATS.TXT", "--batch", "batch.txt"},
       "zanth-run: the simulation record \"STATS.TXT\" is the same file as the results table "
       "\"STATS.TXT\"; nothing was written\n"},
      {{"--batch", dir / "STATS.TXT"},
       "zanth-run: the simulation record \"STATS.TXT\" is the same file as the batch "
       "information file \"" +
           (dir / "STATS.TXT") + "\"; nothing was written\n"},
  };
  // Holds the batch text so that the last case has a readable batch under that name. It is written
  // before the loop, so it is part of every snapshot.
  dir.Write("STATS.TXT", batch);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const std::map<std::string, std::string> before = dir.Files();
    const ZanthRunResult result = testing::RunZanth(c.arguments, dir.path());
    // The whole command is refused with 2 and an empty log, whereas a batch with skipped items
    // still runs the others and ends with 1.
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(dir.Files(), before);
  }
}

}  // namespace
}  // namespace zanth
