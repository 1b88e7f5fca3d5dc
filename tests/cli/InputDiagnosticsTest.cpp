// The real zanth-run on input files that stop a simulation, end early or begin with a
// byte-order mark: one stderr line after the boxes names the file, its line and the
// reason; a file cut short gets a warning naming the values that took 0; a UTF-8
// byte-order mark changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "SimulationInputs.h"
#include "TempDir.h"
#include "TextLines.h"
#include "ZanthRunProcess.h"

namespace zanth {
namespace {

using testing::CrLf;
using testing::Lines;
using testing::SimulationInputs;
using testing::ZanthRunResult;

// A char array, so it cannot be added to a string literal with +. The cases below wrap one side in
// std::string for that reason. It ends in a line end, so the zanth-run line can follow directly.
constexpr char InitialisationBox[] =
    "Error: Initialisation error - aborting.\n"
    "  .RUN, .IMP or .TRG file format/data error.\n";

// Compares whole lines, not parts of them: ": Run count: 1" is not found in a log that only holds
// ": Run count: 12".
bool HasLine(const std::string& text, const std::string& line) {
  for (const std::string& l : Lines(text)) {
    if (l == line) return true;
  }
  return false;
}

// The default inputs with a very short termination time. Several cases stop only after a
// trajectory has begun, and the batch and cut-short tests run some to their end, so this keeps
// them quick.
SimulationInputs ShortRuns() {
  SimulationInputs inputs;
  inputs.Run.TerminationTime = "0.05";
  return inputs;
}

// The five input names, in the order zanth-run takes them.
std::vector<std::string> Arguments(const SimulationFiles& f) {
  // The position in this list is the argument number in the messages: projectile 1, target 2,
  // model 3, run 4, impact 5.
  return {f.ProjectileFile, f.TargetFile, f.ModelFile, f.RunFile, f.ImpactFile};
}

// Each case spoils one thing in a set of inputs that otherwise works, then checks the exit status,
// one line of the log and the whole of stderr. The boxes before the last stderr line differ by
// file: a missing run file has none, a missing model file has the initialisation box, and a
// missing target file has two boxes of its own.
TEST(ZanthRunDiagnostics, TheFileThatStopsASimulationIsNamedAfterTheBoxes) {
  struct Case {
    const char* what;
    // May edit the texts, the names, or both. The names arrive empty, and one left empty means the
    // name the file was written under.
    std::function<void(SimulationInputs&, SimulationFiles&)> change;
    std::string logLine;  // still on stdout, as before
    std::string err;      // the whole of stderr
  };
  // A quoted word in an expected message is the whole word up to the next blank, so "5,0" is
  // refused entire and not read as 5. Bytes that are no text, and the backslash itself, appear as
  // \x and two hex digits, which keeps an escaped byte distinct from a backslash typed in the
  // file.
  const Case cases[] = {
      {"model file missing",
       [](SimulationInputs&, SimulationFiles& f) { f.ModelFile = "missing.mdl"; },
       ": Cannot open missing.mdl ...Aborting",
       InitialisationBox +
           std::string(
               "zanth-run: missing.mdl, given as the model file (argument 3): No such file or directory\n")},
      {"run file missing", [](SimulationInputs&, SimulationFiles& f) { f.RunFile = "missing.run"; },
       ": No output specified.",
       "zanth-run: missing.run, given as the run file (argument 4): No such file or directory\n"},
      {"impact file missing",
       [](SimulationInputs&, SimulationFiles& f) { f.ImpactFile = "missing.imp"; },
       ": File not found",
       "zanth-run: missing.imp, given as the impact file (argument 5): No such file or directory\n"},
      {"projectile file missing",
       [](SimulationInputs&, SimulationFiles& f) { f.ProjectileFile = "missing.prj"; },
       ": File (missing.prj) could not be read.",
       "zanth-run: missing.prj, given as the projectile file (argument 1): No such file or directory\n"},
      {"target file missing",
       [](SimulationInputs&, SimulationFiles& f) { f.TargetFile = "missing.trg"; },
       ": No data in .TRG file: aborted",
       "Error: missing.trg could not be reset - aborting.\n"
       "Error: No data in .TRG file: aborting\n"
       "zanth-run: missing.trg, given as the target file (argument 2): No such file or directory\n"},
      {"target file is a folder", [](SimulationInputs&, SimulationFiles& f) { f.TargetFile = "."; },
       ": No data in .TRG file: aborted",
       "Error: . could not be reset - aborting.\n"
       "Error: No data in .TRG file: aborting\n"
       "zanth-run: ., given as the target file (argument 2): Is a directory\n"},
      {"empty target file", [](SimulationInputs& in, SimulationFiles&) { in.Target.clear(); },
       ": No data in .TRG file: aborted",
       "Error: No data in .TRG file: aborting\nzanth-run: cu.trg, given as the target file (argument 2): the file holds no atoms\n"},
      {"bad second impact line",
       [](SimulationInputs& in, SimulationFiles&) {
         // The first point is good, so the log reaches run count 2 before "abc" stops the
         // simulation. A bad line therefore does not prevent the points before it from being
         // started, and the status is still 1.
         in.Impact = CrLf({"0.0 0.0", "abc 0.0"});
       },
       ": Run count: 2",
       InitialisationBox +
           std::string(
               "zanth-run: cu.imp, given as the impact file (argument 5): line 2: \"abc\" is not a number\n")},
      {"bytes that are no text in the impact file",
       [](SimulationInputs& in, SimulationFiles&) { in.Impact = "\xFF\xFE\\ 0\r\n"; },
       ": Run count: 1",
       InitialisationBox +
           std::string(
               "zanth-run: cu.imp, given as the impact file (argument 5): line 1: \"\\xFF\\xFE\\x5C\" is not a number\n")},
      {"decimal comma in the model file",
       [](SimulationInputs& in, SimulationFiles&) {
         in.Model = testing::CopperModelText({{6, "0,3429 D"}});
       },
       ": Run count: 1",
       "Error: Format error in cu.mdl.\n" + std::string(InitialisationBox) +
           "zanth-run: cu.mdl, given as the model file (argument 3): line 6: \"0,3429\" is not a number\n"},
      {"screening kind 3",
       [](SimulationInputs& in, SimulationFiles&) {
         // The 3 reads as a whole number, so this is no format error. The value is refused for its
         // range, and the message names the parameter and not a line.
         in.Model = testing::CopperModelText({{1, "3 a01 kind"}});
       },
       ": Error in a01",
       InitialisationBox +
           std::string(
               "zanth-run: cu.mdl, given as the model file (argument 3): Error in a01: screening kind 3 is not 0, 1 or 2\n")},
      {"decimal comma in the run file",
       [](SimulationInputs& in, SimulationFiles&) { in.Run.Cutoff = "5,0"; },
       ": Format error in .RUN file",
       "zanth-run: cu.run, given as the run file (argument 4): line 9: \"5,0\" is not a number\n"},
      {"fraction where the run file wants a whole number",
       [](SimulationInputs& in, SimulationFiles&) { in.Run.PartnerRefresh = "4.5"; },
       ": Format error in .RUN file",
       "zanth-run: cu.run, given as the run file (argument 4): line 7: \"4.5\" is not a whole number\n"},
      {"theta 0", [](SimulationInputs& in, SimulationFiles&) { in.Run.Theta = "0.0"; },
       ": Angle of incidence theta (set at 0.00) in .RUN file must lie between 0 and 180 degrees",
       "zanth-run: cu.run, given as the run file (argument 4): Angle of incidence theta (set at 0.00) must lie between 0 and 180"
       " degrees\n"},
      {"an option line with a value its option does not take",
       [](SimulationInputs& in, SimulationFiles&) {
         in.Run.OptionLines = {"a note", "exact-predictor off"};
       },
       ": Option line 12 in .RUN file: exact-predictor takes no value, not \"off\"",
       "zanth-run: cu.run, given as the run file (argument 4): line 12: exact-predictor takes no"
       " value, not \"off\"\n"},
      {"a boundary option with a length that is no number",
       [](SimulationInputs& in, SimulationFiles&) {
         // The first length is accepted and the second refused, so the message names LY. "36.15A"
         // must fail as a whole: reading the leading 36.15 and dropping the rest would hide a slip
         // in the file.
         in.Run.OptionLines = {"periodic 36.15 36.15A"};
       },
       ": Option line 11 in .RUN file: periodic LY must be above 0 A, not \"36.15A\"",
       "zanth-run: cu.run, given as the run file (argument 4): line 11: periodic LY must be above 0"
       " A, not \"36.15A\"\n"},
      {"output selection 9",
       [](SimulationInputs& in, SimulationFiles&) { in.Run.OutputSelection = "9"; },
       ": Parameter error in .RUN file",
       "zanth-run: cu.run, given as the run file (argument 4): output selection 9 is not one of 0 to 5\n"},
      {"bad number in the projectile file",
       [](SimulationInputs& in, SimulationFiles&) { in.Projectile = "1.0 18 abc Ar\r\n"; },
       ": File (ar.prj) could not be read.",
       "zanth-run: ar.prj, given as the projectile file (argument 1): line 1: \"abc\" is not a number\n"},
      // The role says why a good target file reads as a bad projectile file.
      {"projectile and target given the wrong way round",
       [](SimulationInputs&, SimulationFiles& f) {
         // Both files are still written under their usual names, and only the arguments are
         // exchanged. The first 0.0 of the target line passes as a number; the second stands where
         // a projectile line has its atomic number, which must be whole.
         f.ProjectileFile = "cu.trg";
         f.TargetFile = "ar.prj";
       },
       ": File (cu.trg) could not be read.",
       "zanth-run: cu.trg, given as the projectile file (argument 1): line 1: \"0.0\" is not a"
       " whole number\n"},
      {"projectile Z out of range",
       [](SimulationInputs& in, SimulationFiles&) { in.Projectile = "1.0 0 39.948 Ar\r\n"; },
       ": Projectile atomic number (set at 0) in .PRJ file must lie between 1 and 100",
       "zanth-run: ar.prj, given as the projectile file (argument 1): Projectile atomic number (set at 0) must lie between 1 and 100\n"},
      {"atomic number 0 on target line 4",
       [](SimulationInputs& in, SimulationFiles&) { in.Target += "1.0 2.0 3.0 0 63.546\r\n"; },
       ": Run count: 1",
       "Error: File format error in .TRG file at line 4 - aborting\n" +
           std::string(InitialisationBox) +
           "zanth-run: cu.trg, given as the target file (argument 2): line 4: atomic number 0 is not one of 1 to 100\n"},
      // The box counts atoms; the reader knows the line of the file.
      {"bad number after a blank line of the target file",
       [](SimulationInputs& in, SimulationFiles&) {
         in.Target = CrLf({"0.0 0.0 0.0 29 63.546 Cu", "", "1.805 y 0.0 29 63.546"});
       },
       ": Run count: 1",
       "Error: File format error in .TRG file at line 2 - aborting\n" +
           std::string(InitialisationBox) +
           "zanth-run: cu.trg, given as the target file (argument 2): line 3: \"y\" is not a number\n"},
      // The count takes an empty last line for an atom: it is named as the empty line it
      // is, at its own line, which the box names too.
      {"an empty last line of the target file",
       [](SimulationInputs& in, SimulationFiles&) { in.Target += "\r\n"; }, ": Run count: 1",
       "Error: File format error in .TRG file at line 4 - aborting\n" +
           std::string(InitialisationBox) +
           "zanth-run: cu.trg, given as the target file (argument 2): line 4: empty line: every line of a target file is an atom, an"
           " empty last line too\n"},
      {"an empty last line of blanks, LF line ends",
       [](SimulationInputs& in, SimulationFiles&) {
         in.Target = CrLf({"0.0 0.0 0.0 29 63.546 Cu", "1.805 1.805 0.0 29 63.546"});
         // Takes the carriage returns out of the text CrLf made, leaving bare LF line ends. The
         // empty line must be recognised with either kind.
         std::erase(in.Target, '\r');
         // Only a space and a tab before the line end: a line of blanks has to count as empty,
         // with the same message as a line with nothing on it.
         in.Target += " \t\n";
       },
       ": Run count: 1",
       "Error: File format error in .TRG file at line 3 - aborting\n" +
           std::string(InitialisationBox) +
           "zanth-run: cu.trg, given as the target file (argument 2): line 3: empty line: every line of a target file is an atom, an"
           " empty last line too\n"},
      {"atom on top of another",
       [](SimulationInputs& in, SimulationFiles&) { in.Target += "0.1 0.0 0.0 29 63.546\r\n"; },
       ": Atom of line 4 lies within 0.50 A of the atom of line 1",
       "Error: File format error in .TRG file at line 4 - aborting\n" +
           std::string(InitialisationBox) +
           "zanth-run: cu.trg, given as the target file (argument 2): line 4: the atom lies within 0.50 A of the atom of line 1\n"},
  };
  // Every case has its own folder, so no output or changed file of one case can reach the next.
  for (const Case& c : cases) {
    testing::TempDir dir;
    SimulationInputs inputs = ShortRuns();
    SimulationFiles files;
    // Has to come before Write, which puts the edited texts on disk.
    c.change(inputs, files);
    SimulationFiles written = inputs.Write(dir);
    // Lays the names the case chose over the names that were written. All five files exist under
    // their usual names, so a replaced name is the only one that can be missing. The type of the
    // first pair is what the compiler takes for the other four, so it must be spelled out.
    for (auto [given, field] : {std::pair{&files.ProjectileFile, &written.ProjectileFile},
                                {&files.TargetFile, &written.TargetFile},
                                {&files.ModelFile, &written.ModelFile},
                                {&files.RunFile, &written.RunFile},
                                {&files.ImpactFile, &written.ImpactFile}}) {
      if (!given->empty()) *field = *given;
    }
    // The program runs inside the folder and is given bare names, so the messages can be compared
    // without a temporary path in them.
    const ZanthRunResult result = testing::RunZanth(Arguments(written), dir.path());
    EXPECT_EQ(result.status, 1) << c.what;
    EXPECT_TRUE(HasLine(result.out, c.logLine)) << c.what << "\n" << result.out;
    // Compares all of stderr, so a repeated line, an extra one or a box in another order fails the
    // case as well as a wrong word.
    EXPECT_EQ(result.err, c.err) << c.what;
  }
}

// In a batch the message gives the item number in place of the argument number, as one command
// line no longer holds the names.
TEST(ZanthRunDiagnostics, InABatchEachItemsProblemFollowsItsBoxesAndTheMissingBatchFileIsNamed) {
  testing::TempDir dir;
  SimulationInputs inputs = ShortRuns();
  inputs.Write(dir);
  dir.Write("bad.imp", "0.0 0.0\r\n0.5 x\r\n");
  // An item is eight lines: a label, the five inputs in command-line order, then the two output
  // files. Both items name the same outputs.
  dir.Write("batch.txt",
            CrLf({"bad", "ar.prj", "cu.trg", "cu.mdl", "cu.run", "bad.imp", "i.znt", "d.znt",
                  "good", "ar.prj", "cu.trg", "cu.mdl", "cu.run", "cu.imp", "i.znt", "d.znt"}));
  const ZanthRunResult batch = testing::RunZanth({"--batch", "batch.txt"}, dir.path());
  // One failed item is enough for status 1, although the batch goes on to the next item.
  EXPECT_EQ(batch.status, 1);
  EXPECT_EQ(
      batch.err,
      InitialisationBox +
          std::string(
              "zanth-run: bad.imp, given as the impact file of batch item 1: line 2: \"x\" is not a number\n"));
  // The second item runs after the first one's line.
  const std::vector<std::string> lines = Lines(batch.out);
  // Each item logs run count 1 once: the bad one for its good first point, the good one for its
  // first point. A count of 1 would mean that the batch ended with the failure.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), ": Run count: 1"), 2);

  // A missing batch file has no role to explain, so its line gives only the name and the system's
  // reason.
  const ZanthRunResult absent = testing::RunZanth({"--batch", "absent.txt"}, dir.path());
  EXPECT_EQ(absent.status, 1);
  EXPECT_EQ(
      absent.err,
      "Error: File not found: absent.txt\nzanth-run: absent.txt: No such file or directory\n");
}

// The cuts are made with substr up to a marker in the text. If a marker were no longer there, find
// would return npos and the whole file would be kept, and the case would fail for want of its
// warning.
TEST(ZanthRunDiagnostics, AModelOrRunFileCutShortNamesTheValuesThatTookZero) {
  const std::string model = testing::CopperModelText();
  const std::string run = testing::RunFileText(ShortRuns().Run);
  struct Case {
    const char* what;
    std::string file, text;
    // Differs between cases. A model file cut short only warns and ends with 0, while the run file
    // loses its number of partners, and the 0 that value takes is then refused because at least 1
    // is needed.
    int status;
    std::string err;
  };
  // Two impact points, the model read for each: said once. The static lattice runs on.
  const Case cases[] = {
      {"model file two lines short", "cu.mdl", model.substr(0, model.find("5.0 termination")), 0,
       "zanth-run: cu.mdl: warning: the file ends before its last line, so these values took"
       " 0: termination energy, bulk mean-square displacement, surface-normal mean-square"
       " displacement, surface-parallel mean-square displacement\n"},
      {"model file ending inside its free lines", "cu.mdl",
       model.substr(0, model.find("(free line)")), 0,
       "zanth-run: cu.mdl: warning: the file ends before its last line, so these values took"
       " 0: surface binding energy, termination energy, bulk mean-square displacement,"
       " surface-normal mean-square displacement, surface-parallel mean-square displacement\n"},
      {"model file without the line end of its last line", "cu.mdl",
       model.substr(0, model.size() - 2), 0, ""},
      {"run file two lines short", "cu.run", run.substr(0, run.find("5.0 cut-off")), 1,
       "zanth-run: cu.run: warning: the file ends before its last line, so these values took"
       " 0: potential cut-off, No. of partners\n"
       "zanth-run: cu.run, given as the run file (argument 4): No. of partners parameter (set at 0) must be at least 1\n"},
  };
  // The case that drops the last two characters removes just the final CR and LF. The last line
  // still counts as read, so stderr must stay empty.
  for (const Case& c : cases) {
    testing::TempDir dir;
    SimulationInputs inputs = ShortRuns();
    // Two points make the program read the model file twice, which is what shows that the warning
    // is not repeated.
    inputs.Impact = CrLf({"0.0 0.0", "0.5 0.5"});
    const SimulationFiles files = inputs.Write(dir);
    // Replaces one file of the complete set written just before, so the order of these two writes
    // matters.
    dir.Write(c.file, c.text);
    const ZanthRunResult result = testing::RunZanth(Arguments(files), dir.path());
    EXPECT_EQ(result.status, c.status) << c.what << ": " << result.err;
    EXPECT_EQ(result.err, c.err) << c.what;
  }
}

// Without the skip, the mark would make the first number of every file invalid.
TEST(ZanthRunDiagnostics, AByteOrderMarkAtTheStartOfAnyInputChangesNothing) {
  // One run on plain files is the reference, then each input in turn gets the mark while the other
  // four stay plain. A failure thus names the one reader that does not skip it.
  SimulationInputs inputs;
  inputs.Run.TerminationTime = "0.5";
  inputs.Run.SamplingMode = "3";
  inputs.Run.SamplingPeriod = "2";
  inputs.Impact = CrLf({"0.0 0.0", "0.3 0.2"});
  // Declared outside the loop because its files are the source of each marked copy and its outputs
  // are compared in every turn.
  testing::TempDir plainDir;
  const SimulationFiles files = inputs.Write(plainDir);
  const ZanthRunResult plain = testing::RunZanth(Arguments(files), plainDir.path());
  ASSERT_EQ(plain.status, 0) << plain.err;

  // The three bytes EF BB BF are the UTF-8 encoding of U+FEFF.
  const std::string bom = "\xEF\xBB\xBF";
  for (const std::string* name : {&files.ProjectileFile, &files.TargetFile, &files.ModelFile,
                                  &files.RunFile, &files.ImpactFile}) {
    testing::TempDir dir;
    inputs.Write(dir);
    // Overwrites one of the five files written on the line before. The text is read from the plain
    // folder, so the mark is the only difference.
    dir.Write(*name, bom + plainDir.Read(*name));
    const ZanthRunResult marked = testing::RunZanth(Arguments(files), dir.path());
    EXPECT_EQ(marked.status, 0) << *name << ": " << marked.err;
    EXPECT_EQ(marked.err, "") << *name;
    EXPECT_EQ(marked.out, plain.out) << *name;
    // No output names are given on the command line, so both files are found under the names the
    // program uses by default.
    EXPECT_EQ(dir.Read("STATS.TXT"), plainDir.Read("STATS.TXT")) << *name;
    // Uses EXPECT_TRUE on a comparison so that a failure does not print the contents of both data
    // files, as EXPECT_EQ would.
    EXPECT_TRUE(dir.Read("dynvars.znt") == plainDir.Read("dynvars.znt")) << *name;
  }
}

}  // namespace
}  // namespace zanth
