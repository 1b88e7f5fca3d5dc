/*
 * Checks the two steps that take in a target file: CountTargetLines counts its lines and stores
 * the count in the state, then TargetFileReader hands out one atom per call of Next. Counting does
 * not look at the numbers, so a file can be counted in full and still be refused partway by the
 * reader. The reader finds its file through Files.TargetFile in the state, which a test sets
 * before constructing it.
 */
#include "inputs/TargetFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ReaderFixture.h"

namespace zanth {
namespace {

using testing::CopperModel;
using testing::CopperTarget;
using testing::CrLf;
using testing::HostEvent;
using testing::Lf;
using testing::ReaderFixture;

// Repeats one line, for files at and just past the limit of 8190 lines.
std::string Lines(int count, const std::string& line) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + "\r\n";
  return text;
}

TEST(CountTargetLines, CountsEveryLineUpToTheEnd) {
  struct Case {
    const char* what;
    std::string bytes;
    int32_t count;
  };
  // A last line without a line end counts, and so does an empty line after the last atom (3 + 1 =
  // 4). The Ctrl-Z literal is split in two so that the digit after \x1a does not become part of
  // the hex escape.
  const Case cases[] = {
      {"CR LF", CopperTarget, 3},
      {"LF", Lf({"0 0 0 29 63.546 Cu", "1 1 0 29 63.546", "0 1 -1 29 63.546"}), 3},
      {"no final line end", "0 0 0 29 63.546\r\n1 1 0 29 63.546", 2},
      {"trailing empty line", CopperTarget + "\r\n", 4},
      {"empty lines inside", CrLf({"a", "", "", "b"}), 4},
      {"Ctrl-Z hides the rest",
       "0 0 0 29 63.5\r\n\x1a"
       "1 1 1 29 63.5\r\n",
       1},
      {"empty file", "", 0},
      {"8190 lines", Lines(8190, "0 0 0 29 63.546"), 8190},
  };
  for (const Case& c : cases) {
    ReaderFixture f;
    EXPECT_EQ(CountTargetLines(f.state, f.dir.Write("t.trg", c.bytes)), c.count) << c.what;
    EXPECT_EQ(f.state.AtomCount, c.count) << c.what;
    // No event of any kind may occur, so a file of exactly 8190 lines must not bring the
    // truncation warning.
    EXPECT_TRUE(f.host.events.empty()) << c.what;
  }
}

TEST(CountTargetLines, MoreThan8190LinesWarnAndAreCut) {
  ReaderFixture f;
  EXPECT_EQ(CountTargetLines(f.state, f.dir.Write("t.trg", Lines(8191, "0 0 0 29 63.546"))), 8190);
  EXPECT_EQ(f.Warnings(), std::vector<std::string>{"Too many entries in .TRG file - truncating"});
  EXPECT_EQ(f.host.events.size(), 1u);
}

TEST(CountTargetLines, FileThatDoesNotOpenGivesItsBoxAndZero) {
  ReaderFixture f;
  for (const testing::BadInput& input : testing::BadInputs(f.dir)) {
    ReaderFixture g;
    const int32_t count = CountTargetLines(g.state, input.path);
    if (std::string(input.what) == "garbage") {
      EXPECT_EQ(count, 1);  // counting reads no numbers: garbage is refused line by line
      continue;
    }
    EXPECT_EQ(count, 0) << input.what;
    const std::vector<std::string> boxes = g.Errors();
    ASSERT_EQ(boxes.size(), 1u) << input.what;
    // Either text will do, so the test does not tie a kind of bad input to one of the two boxes.
    EXPECT_TRUE(boxes[0] == input.path + " could not be reset - aborting." ||
                boxes[0] == "Invalid numeric format in .TRG file")
        << input.what << ": " << boxes[0];
  }
}

// The reader returns the atoms as the file holds them (Å, amu) and leaves the state
// alone: no projectile, no model (there is none to read here), no draws, no arrays.
TEST(TargetFileReader, ReturnsEachAtomAsReadAndTouchesNothingElse) {
  ReaderFixture f;
  f.state.Files.TargetFile = f.dir.Write("t.trg", CopperTarget);
  // This file is never written, so an attempt to read the model could not succeed.
  f.state.Files.ModelFile = f.dir / "absent.mdl";
  ASSERT_EQ(CountTargetLines(f.state, f.state.Files.TargetFile), 3);
  // The arrays must exist before the reading, so that the loop at the end can tell whether the
  // reader wrote to them.
  f.Allocate(3);
  TargetFileReader reader(f.state);
  const double expected[3][5] = {{0.0, 0.0, 0.0, 29, 63.546},
                                 {1.805, 1.805, 0.0, 29, 63.546},
                                 {0.0, 1.805, -1.805, 29, 63.546}};
  for (const auto& e : expected) {
    const std::optional<TargetAtom> atom = reader.Next();
    // Guards the dereferences below: an empty optional here ends the test.
    ASSERT_TRUE(atom.has_value());
    EXPECT_EQ(atom->X, e[0]);
    EXPECT_EQ(atom->Y, e[1]);
    EXPECT_EQ(atom->Z, e[2]);
    EXPECT_EQ(atom->AtomType, e[3]);
    EXPECT_EQ(atom->Mass, e[4]);
  }
  reader.Close();
  EXPECT_EQ(f.host.Logs(), std::vector<std::string>{": Target : Cu(100) surface"});
  EXPECT_TRUE(f.Errors().empty());
  EXPECT_EQ(f.program.Random.Seed, 0u);
  // Covers indices 0 to 3, four entries for three atoms, so the extra one must stay untouched too.
  for (int i = 0; i <= 3; ++i) {
    EXPECT_EQ(f.state.PosX[i], 0);
    EXPECT_EQ(f.state.AtomType[i], 0);
    EXPECT_EQ(f.state.Mass[i], 0);
  }
  EXPECT_EQ(f.state.Model.a01, 0);
}

// A refused line ends the reading: its box, its reason for the host, nothing after it.
TEST(TargetFileReader, RefusedLineEndsTheReading) {
  ReaderFixture f;
  f.state.Files.TargetFile =
      f.dir.Write("t.trg", CrLf({"0 0 0 29 63.546 Cu", "1 1 0 101 63.546", "2 2 0 29 63.546"}));
  ASSERT_EQ(CountTargetLines(f.state, f.state.Files.TargetFile), 3);
  TargetFileReader reader(f.state);
  ASSERT_TRUE(reader.Next().has_value());
  EXPECT_FALSE(reader.Next().has_value());
  EXPECT_EQ(f.Errors(),
            std::vector<std::string>{"File format error in .TRG file at line 2 - aborting"});
}

}  // namespace
}  // namespace zanth
