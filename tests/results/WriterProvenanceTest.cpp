// Who wrote a table: the real zanth-run opens its results and emitted tables with its
// version and build, the UTC time, the host, the folder and the whole command line, in
// a form a shell takes back unchanged.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "SimulationInputs.h"
#include "TempDir.h"
#include "TextLines.h"
#include "ZanthRunProcess.h"
#include "results/WriterProvenance.h"

namespace zanth::results {
namespace {

using testing::Lines;
using testing::ZanthRunResult;

// What bash makes of the text as the words of a command line, each ended by a NUL.
std::string AsBashReadsIt(const std::string& words, const testing::TempDir& dir) {
  // printf repeats its format until the words run out, so each gets its own NUL, an empty one
  // included. Words split or joined by wrong quoting therefore change the output.
  const ZanthRunResult shell = testing::RunZanth(
      {.args = {"-c", "printf '%s\\0' " + words}, .workDir = dir.path(), .program = "/bin/bash"});
  EXPECT_EQ(shell.status, 0) << words << ": " << shell.err;
  return shell.out;
}

TEST(WriterProvenance, EveryArgumentComesBackFromTheShellAsItWas) {
  // Mixes empty, blank and shell-active words with control characters, a home-folder prefix, a
  // wildcard and bytes that are not UTF-8; "\xE2\x82" is a three-byte character cut short after
  // two. None holds a NUL, which a program argument cannot carry.
  const std::vector<std::string> arguments = {"cu100.trg",
                                              "--results=r.csv",
                                              "",
                                              "two words",
                                              "it's",
                                              "$HOME",
                                              "`date`",
                                              "a;b|c&d",
                                              "line\nbreak",
                                              "tab\there",
                                              "\x01\x7F",
                                              "Å ångström",
                                              "\xFF\xFE not UTF-8",
                                              "\\",
                                              "'",
                                              "\xE2\x82",
                                              "~user",
                                              "*.imp",
                                              "-"};
  testing::TempDir dir;
  std::string words, expected;
  for (const std::string& argument : arguments) {
    const std::string quoted = ShellQuoted(argument);
    // The command line takes a single line of the table's head, so a line break inside an argument
    // has to come out escaped.
    EXPECT_EQ(quoted.find_first_of("\n\r"), std::string::npos) << quoted;
    words += quoted + " ";
    // Adding the NUL as a char matters: as a string literal it would count as empty and add
    // nothing.
    expected += argument + '\0';
  }
  EXPECT_EQ(AsBashReadsIt(words, dir), expected);
  // Plain names stay as they are typed; the rest shows why it is quoted.
  EXPECT_EQ(ShellQuoted("points.imp"), "points.imp");
  EXPECT_EQ(ShellQuoted("two words"), "'two words'");
  // Plain single quotes would keep the break as it is; the $'...' form lets bash turn the two
  // characters \n back into one.
  EXPECT_EQ(ShellQuoted("line\nbreak"), "$'line\\nbreak'");
  // Only the byte that is not valid UTF-8 is escaped; the letter after it stays readable.
  EXPECT_EQ(ShellQuoted("\xFF"
                        "Å"),
            "$'\\xFFÅ'");
}

TEST(WriterProvenance, ZanthRunsTablesOpenWithWhoWroteThemWhenWhereAndHow) {
  testing::TempDir dir;
  testing::SimulationInputs inputs;
  inputs.Run.TerminationTime = "0.05";
  const SimulationFiles f = inputs.Write(dir);
  // The blank in "my results.csv" forces quotes in the recorded line, while --emitted=e.csv must
  // stay one unquoted word.
  const std::vector<std::string> arguments = {"--terse",         "--results",      "my results.csv",
                                              "--emitted=e.csv", f.ProjectileFile, f.TargetFile,
                                              f.ModelFile,       f.RunFile,        f.ImpactFile};
  // The two clock readings enclose the run. The table's date has whole seconds, as they do, so
  // equality is allowed at both ends.
  const std::time_t before = std::time(nullptr);
  const ZanthRunResult run = testing::RunZanth(arguments, dir.path());
  const std::time_t after = std::time(nullptr);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string version = testing::RunZanth({"--version"}, dir.path()).out;

  char host[HOST_NAME_MAX + 1] = "";
  ASSERT_EQ(gethostname(host, sizeof host), 0);
  // The recorded line begins with the program as it was started, followed by the arguments in
  // their given order.
  std::string commandLine = ZANTH_RUN_BINARY;
  commandLine +=
      " --terse --results 'my results.csv' --emitted=e.csv ar.prj cu.trg cu.mdl"
      " cu.run cu.imp";
  for (const char* table : {"my results.csv", "e.csv"}) {
    const std::vector<std::string> lines = Lines(dir.Read(table));
    ASSERT_GE(lines.size(), 6u) << table;
    // The output of --version ends with a line break, which Lines has removed from the table's
    // text, so it is dropped here too.
    EXPECT_EQ(lines[0], "# Program: " + version.substr(0, version.size() - 1)) << table;
    // The prefix is eight characters long; once it is confirmed, parsing can start at offset 8.
    ASSERT_EQ(lines[1].rfind("# Date: ", 0), 0u) << table;
    std::tm utc{};
    ASSERT_NE(strptime(lines[1].c_str() + 8, "%Y-%m-%dT%H:%M:%SZ", &utc), nullptr) << lines[1];
    // timegm takes the fields as UTC, as the Z says; mktime would read them as local time and
    // shift the result by the zone's offset.
    const std::time_t written = timegm(&utc);
    EXPECT_LE(before, written) << lines[1];
    EXPECT_LE(written, after) << lines[1];
    EXPECT_EQ(lines[2], "# Host: " + std::string(host));
    EXPECT_EQ(lines[3], "# Folder: " + dir.path().string());
    EXPECT_EQ(lines[4], "# Command line: " + commandLine);
    EXPECT_EQ(lines[5].rfind("# Zanth ", 0), 0u) << lines[5];
  }
}

}  // namespace
}  // namespace zanth::results
