/*
 * Drives TextFileReader over files of exactly known bytes and checks the value, the position and
 * the status after the steps. Reading only moves forward: a number read skips blanks and line ends
 * before its token and stops right behind it, ReadRestOfLine stops before the line end, and
 * SkipLine moves past it. Failures are not thrown: the call returns 0, an empty string or EndMark,
 * and a status stays stored until TakeStatus returns and clears it. The order of reads and
 * TakeStatus calls therefore matters, since a status not taken shows up in a later check.
 */
#include "inputs/TextFileReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <chrono>
#include <thread>

#include "TempDir.h"

namespace zanth {
namespace {

using testing::CrLf;
using testing::TempDir;

// What TakeStatus returns when no failure has been stored since it was last called.
constexpr int Clear = 0;

// A reader opened on a fresh file holding exactly `bytes`.
class ReaderOn {
 public:
  explicit ReaderOn(std::string_view bytes) {
    reader.OpenForReading(dir.Write("input.txt", bytes));
    // An EXPECT and not an ASSERT, because GoogleTest's fatal checks cannot be used in a
    // constructor.
    EXPECT_EQ(reader.TakeStatus(), Clear);
  }
  // Declared before the reader, so the folder exists when the constructor writes the file and is
  // removed only after the reader is destroyed.
  TempDir dir;
  TextFileReader reader;
};

struct LineEndCase {
  const char* name;
  const char* end;
};
const LineEndCase LineEnds[] = {{"CR LF", "\r\n"}, {"LF", "\n"}, {"CR", "\r"}};

// The last line gets its line end too: {"5", ""} with LF becomes "5\n\n".
std::string Lines(std::initializer_list<std::string_view> lines, std::string_view end) {
  std::string text;
  for (std::string_view line : lines) text.append(line).append(end);
  return text;
}

TEST(TextFileReaderLines, OneValuePerLineWithLabelsAndBlankLines) {
  for (const LineEndCase& c : LineEnds) {
    SCOPED_TRACE(c.name);
    ReaderOn file(Lines({"  42 label", "", "-7\tcomment 99", "  2.5e-3 Angstrom", "last"}, c.end));
    TextFileReader& r = file.reader;
    EXPECT_EQ(r.ReadInteger(), 42);
    // Drops the label. Without this the next number read would take "label" as its token and fail.
    r.SkipLine();
    EXPECT_EQ(r.ReadRestOfLine(), "");  // the empty line: SkipLine stopped at its start
    EXPECT_EQ(r.ReadInteger(), -7);     // skipping blanks crosses line ends
    r.SkipLine();
    EXPECT_DOUBLE_EQ(r.ReadReal(), 2.5e-3);
    r.SkipLine();
    EXPECT_EQ(r.ReadRestOfLine(), "last");
    // The line end behind "last" is still unread, so the file is not at its end until SkipLine
    // takes it.
    EXPECT_FALSE(r.AtEnd());
    r.SkipLine();
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(r.TakeStatus(), Clear);
  }
}

TEST(TextFileReaderLines, ValuesThenRestOfLineKeepsTheSeparatingBlank) {
  for (const LineEndCase& c : LineEnds) {
    SCOPED_TRACE(c.name);
    ReaderOn file(Lines({"1.5 -2 Copper (100) target", "3 4"}, c.end));
    TextFileReader& r = file.reader;
    EXPECT_EQ(r.ReadReal(), 1.5);
    EXPECT_EQ(r.ReadInteger(), -2);
    EXPECT_EQ(r.ReadRestOfLine(), " Copper (100) target");
    EXPECT_EQ(r.ReadRestOfLine(), "");  // the line end is not consumed
    r.SkipLine();
    EXPECT_EQ(r.ReadInteger(), 3);
    EXPECT_EQ(r.ReadRestOfLine(), " 4");
    EXPECT_EQ(r.TakeStatus(), Clear);
  }
}

TEST(TextFileReaderLines, LfAfterCrBelongsToThatLineEndEvenWhenReadByteTookTheCr) {
  ReaderOn file("ab\r\ncd\r\nef\r\n");
  TextFileReader& r = file.reader;
  EXPECT_EQ(r.ReadRestOfLine(), "ab");
  // Takes the CR alone and so splits a pair that SkipLine would take as one line end.
  EXPECT_EQ(r.ReadByte(), 13);
  // The LF follows a CR in the file, so it is an ordinary byte of the next text.
  EXPECT_EQ(r.ReadRestOfLine(), "\ncd");
  EXPECT_EQ(r.ReadByte(), 13);
  r.SkipLine();  // the LF is no line end: the line "ef" is skipped whole
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(r.TakeStatus(), Clear);
}

TEST(TextFileReaderLines, MixedLineEndsAndLoneLfAtTheStart) {
  // The bytes make seven lines: empty, "1", "2", empty, "3", empty, "4". LF CR is two line ends,
  // while CR LF is one.
  ReaderOn file("\n1\r2\n\r3\r\n\n4");
  TextFileReader& r = file.reader;
  r.SkipLine();  // a lone LF as the first byte ends the first (empty) line
  EXPECT_EQ(r.ReadRestOfLine(), "1");
  r.SkipLine();
  EXPECT_EQ(r.ReadRestOfLine(), "2");
  r.SkipLine();
  EXPECT_EQ(r.ReadRestOfLine(), "");  // "\r" after the LF ends an empty line
  r.SkipLine();
  EXPECT_EQ(r.ReadRestOfLine(), "3");
  r.SkipLine();  // CR LF
  r.SkipLine();  // the LF after it is lone again: an empty line
  EXPECT_EQ(r.ReadRestOfLine(), "4");
  EXPECT_TRUE(r.AtEnd());
}

TEST(TextFileReaderLines, LineEndsSplitAcrossTheReadBuffer) {
  // 65536 bytes fill the buffer exactly: the CR is its last byte, the LF the next one's first.
  const std::string head(65535, 'x');
  ReaderOn file(head + "\r\n7\r\n" + std::string(70000, 'y') + "\r\n8");
  TextFileReader& r = file.reader;
  r.SkipLine();
  EXPECT_EQ(r.ReadRestOfLine(), "7");
  r.SkipLine();
  // The limit is given because the default keeps only 4096 characters. A line of 70000 bytes also
  // spans more than one buffer.
  EXPECT_EQ(r.ReadRestOfLine(70000).size(), 70000u);
  r.SkipLine();
  EXPECT_EQ(r.ReadInteger(), 8);
  EXPECT_TRUE(r.AtEnd());

  // The same boundary with ReadByte taking the CR: the LF is then met as the first byte after the
  // buffer was refilled.
  ReaderOn split(head + "\r\n" + "z\r\n");
  EXPECT_EQ(split.reader.ReadRestOfLine(head.size()), head);
  EXPECT_EQ(split.reader.ReadByte(), 13);
  EXPECT_EQ(split.reader.ReadRestOfLine(), "\nz");  // the CR before it is remembered
}

TEST(TextFileReaderLines, RestOfLineKeepsFourKibibytesAndSkipLineTheRest) {
  // One below, at and one above the limit of 4096, then a line that needs more than three buffers
  // of 65536 bytes.
  for (const std::size_t length :
       {std::size_t{4095}, std::size_t{4096}, std::size_t{4097}, std::size_t{200000}}) {
    ReaderOn file(std::string(length, 'n') + "\r\n42 next\r\n");
    TextFileReader& r = file.reader;
    EXPECT_EQ(r.ReadRestOfLine(), std::string(std::min<std::size_t>(length, 4096), 'n')) << length;
    // Has to drop what ReadRestOfLine left as well as the line end: one byte for 4097, none for
    // 4095 and 4096.
    r.SkipLine();
    EXPECT_EQ(r.ReadInteger(), 42) << length;
    EXPECT_EQ(r.TakeStatus(), Clear) << length;
  }
}

TEST(TextFileReaderLines, RestOfLineWithLimitLeavesTheRemainder) {
  ReaderOn file(CrLf({"abcdefgh", "X"}));
  TextFileReader& r = file.reader;
  EXPECT_EQ(r.ReadRestOfLine(3), "abc");
  // The limit of 10 is more than the five characters left, so the line end stops the read.
  EXPECT_EQ(r.ReadRestOfLine(10), "defgh");
  EXPECT_EQ(r.ReadRestOfLine(10), "");
  EXPECT_EQ(r.ReadRestOfLine(0), "");
  r.SkipLine();
  EXPECT_EQ(r.ReadRestOfLine(1), "X");
  // Reading "X" used up the limit exactly, and the CR behind it was left in place.
  EXPECT_EQ(r.ReadByte(), 13);
  EXPECT_EQ(r.TakeStatus(), Clear);
}

TEST(TextFileReaderLines, RemainingEmptyLineIsNotTheEnd) {
  for (const LineEndCase& c : LineEnds) {
    SCOPED_TRACE(c.name);
    ReaderOn file(Lines({"5", ""}, c.end));
    TextFileReader& r = file.reader;
    EXPECT_EQ(r.ReadInteger(), 5);
    r.SkipLine();
    // The empty second line still has its line end in the file, so there is something left to
    // skip.
    EXPECT_FALSE(r.AtEnd());
    r.SkipLine();
    EXPECT_TRUE(r.AtEnd());
    r.SkipLine();  // at the end: nothing happens and nothing fails
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(r.TakeStatus(), Clear);
  }
}

// A refused token also reads as 0, so valid is needed to tell it from a written 0.
struct IntegerCase {
  const char* token;
  int32_t value;
  bool valid;
};

TEST(TextFileReaderNumbers, IntegerTokens) {
  // A token is decimal with an optional sign, or $ with hex digits and no sign. Hex covers all 32
  // bits, so $80000000 is INT32_MIN and $FFFFFFFF is -1, while $100000000 needs a 33rd bit and is
  // refused. Leading zeros do no harm: $00000000000A is 10. A comma or semicolon does not end a
  // token but spoils it.
  const IntegerCase cases[] = {
      {"0", 0, true},
      {"007", 7, true},
      {"+17", 17, true},
      {"-17", -17, true},
      {"2147483647", INT32_MAX, true},
      {"-2147483648", INT32_MIN, true},
      {"$0", 0, true},
      {"$1f", 31, true},
      {"$7FFFFFFF", INT32_MAX, true},
      {"$80000000", INT32_MIN, true},
      {"$FFFFFFFF", -1, true},
      {"$00000000000A", 10, true},
      {"2147483648", 0, false},
      {"-2147483649", 0, false},
      {"99999999999999999999", 0, false},
      {"$100000000", 0, false},
      {"12,5", 0, false},
      {"12;", 0, false},
      {"1.5", 0, false},
      {"1e3", 0, false},
      {"+", 0, false},
      {"-", 0, false},
      {"+-1", 0, false},
      {"$", 0, false},
      {"$G", 0, false},
      {"-$10", 0, false},
      {"0x10", 0, false},
      {"abc", 0, false},
      {"\xff\x80", 0, false},
  };
  for (const IntegerCase& c : cases) {
    SCOPED_TRACE(c.token);
    // The blank in front must be skipped, and the 9 on the second line shows that reading goes on
    // normally after a refused token.
    ReaderOn file(CrLf({std::string(" ") + c.token + " next", "9"}));
    TextFileReader& r = file.reader;
    EXPECT_EQ(r.ReadInteger(), c.value);
    EXPECT_EQ(r.TakeStatus(), c.valid ? Clear : TextFileReader::InvalidNumericFormat);
    // The whole token was taken, and nothing more.
    EXPECT_EQ(r.ReadRestOfLine(), " next");
    r.SkipLine();
    EXPECT_EQ(r.ReadInteger(), 9);
  }
}

struct RealCase {
  const char* token;
  double value;
  bool valid;
};

TEST(TextFileReaderNumbers, RealTokens) {
  // Too small a number becomes 0 without an error (1e-999), but one beyond the largest double is
  // refused (1.8e308). The point needs a digit on at least one side, and an e needs digits after
  // it. The forms inf, nan and 0x1p3, which C's strtod would take, are refused.
  const RealCase cases[] = {
      {"42", 42.0, true},
      {"0.1", 0.1, true},
      {"+3.25", 3.25, true},
      {"-2.5e3", -2500.0, true},
      {"1.5E-10", 1.5e-10, true},
      {"7e+2", 700.0, true},
      {".5", 0.5, true},
      {"5.", 5.0, true},
      {"-.25", -0.25, true},
      {"4.9e-324", 4.9e-324, true},
      {"1.7976931348623157e308", 1.7976931348623157e308, true},
      {"1e-999", 0.0, true},
      {"1e999", 0.0, false},
      {"-1e999", 0.0, false},
      {"1.8e308", 0.0, false},
      {"12,5", 0.0, false},
      {"12;", 0.0, false},
      {"1,000.5", 0.0, false},
      {"inf", 0.0, false},
      {"nan", 0.0, false},
      {"0x1p3", 0.0, false},
      {"1e", 0.0, false},
      {"1e+", 0.0, false},
      {"e5", 0.0, false},
      {".", 0.0, false},
      {"-.", 0.0, false},
      {"1.5.2", 0.0, false},
      {"1d5", 0.0, false},
      {"$10", 0.0, false},
      {"--1", 0.0, false},
  };
  for (const RealCase& c : cases) {
    SCOPED_TRACE(c.token);
    ReaderOn file(CrLf({std::string(c.token) + " next", "9"}));
    TextFileReader& r = file.reader;
    // An exact comparison, so the reader has to round a token to the same double as the compiler
    // does.
    EXPECT_EQ(r.ReadReal(), c.value);
    EXPECT_EQ(r.TakeStatus(), c.valid ? Clear : TextFileReader::InvalidNumericFormat);
    EXPECT_EQ(r.ReadRestOfLine(), " next");
    r.SkipLine();
    EXPECT_EQ(r.ReadReal(), 9.0);
  }
}

TEST(TextFileReaderNumbers, TooLongTokenLeavesItsRestAsTheNextToken) {
  {
    // An integer token holds at most 32 bytes: thirty zeros and "42" fill it, and the "7" starts
    // the next token.
    ReaderOn file(std::string(30, '0') + "42" + "7 x");  // 33 bytes
    EXPECT_EQ(file.reader.ReadInteger(), 42);
    EXPECT_EQ(file.reader.ReadInteger(), 7);
    EXPECT_EQ(file.reader.ReadRestOfLine(), " x");
    EXPECT_EQ(file.reader.TakeStatus(), Clear);
  }
  {
    // A real token holds at most 64 bytes: "1." and 62 zeros fill it, so "25" is read as a number
    // of its own.
    const std::string real64 = "1." + std::string(62, '0');
    ReaderOn file(real64 + "25");
    EXPECT_EQ(file.reader.ReadReal(), 1.0);
    EXPECT_EQ(file.reader.ReadReal(), 25.0);
    EXPECT_EQ(file.reader.TakeStatus(), Clear);
  }
  {
    // A 33-digit number is cut into two tokens and its first part does not fit.
    ReaderOn file(std::string(33, '1'));
    // The first 32 ones are far beyond the 32-bit range. The last one is left over and reads as 1
    // below.
    EXPECT_EQ(file.reader.ReadInteger(), 0);
    EXPECT_EQ(file.reader.TakeStatus(), TextFileReader::InvalidNumericFormat);
    EXPECT_EQ(file.reader.ReadInteger(), 1);
  }
}

TEST(TextFileReaderEnd, MissingValueReadsZeroWithoutError) {
  // Control characters such as NUL, \x01 and \x1f are skipped like spaces. The last entry gives
  // its length, since a plain literal would be cut at the first NUL.
  const std::string blankOnly[] = {
      "", "   ", "\r\n\r\n\r\n", "\n\n", " \t\r\n\x01\x1f \r\n", std::string("\0\0\r\n\0", 5)};
  for (std::size_t i = 0; i < std::size(blankOnly); ++i) {
    SCOPED_TRACE(i);
    ReaderOn file(blankOnly[i]);
    EXPECT_EQ(file.reader.ReadInteger(), 0);
    EXPECT_EQ(file.reader.ReadReal(), 0.0);
    EXPECT_TRUE(file.reader.AtEnd());
    EXPECT_EQ(file.reader.TakeStatus(), Clear);
  }
  ReaderOn shortFile(CrLf({"3", "4.5"}));
  TextFileReader& r = shortFile.reader;
  EXPECT_EQ(r.ReadInteger(), 3);
  EXPECT_EQ(r.ReadReal(), 4.5);
  EXPECT_EQ(r.ReadReal(), 0.0);
  EXPECT_EQ(r.ReadInteger(), 0);
  EXPECT_EQ(r.TakeStatus(), Clear);
}

TEST(TextFileReaderEnd, CtrlZHidesEverythingAfterIt) {
  ReaderOn file(
      "1\r\n12\x1a"
      "34\r\n5\r\n");
  TextFileReader& r = file.reader;
  EXPECT_EQ(r.ReadInteger(), 1);
  // The line end behind the 1 and the token 12 are still ahead of the mark.
  EXPECT_FALSE(r.AtEnd());
  EXPECT_EQ(r.ReadInteger(), 12);  // the mark ends the token
  EXPECT_TRUE(r.AtEnd());
  for (int i = 0; i < 3; ++i) {  // and the reader never moves past it
    EXPECT_EQ(r.ReadByte(), TextFileReader::EndMark);
    EXPECT_EQ(r.ReadInteger(), 0);
    EXPECT_EQ(r.ReadReal(), 0.0);
    EXPECT_EQ(r.ReadRestOfLine(), "");
    r.SkipLine();
    EXPECT_TRUE(r.AtEnd());
  }
  // Three rounds of reading at the end stored no failure: running out of data is not an error.
  EXPECT_EQ(r.TakeStatus(), Clear);
}

TEST(TextFileReaderEnd, ReadByteTakesEveryByteUpToTheEnd) {
  ReaderOn file(std::string("\0\r\n\xff", 4));
  TextFileReader& r = file.reader;
  // ReadByte gives blanks and line ends no special treatment, so CR and LF come back one by one.
  // The byte \xff must come back as 255 and not as a negative number.
  for (uint8_t expected : {0, 13, 10, 255}) EXPECT_EQ(r.ReadByte(), expected);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(r.ReadByte(), TextFileReader::EndMark);
  EXPECT_EQ(r.TakeStatus(), Clear);
}

// Every operation on a reader that has no open file fails with the not-open status.
void ExpectEveryReadFailsNotOpen(TextFileReader& r) {
  EXPECT_EQ(r.ReadInteger(), 0);
  // The status is taken after every call; otherwise a stored one would hide whether the next call
  // failed by itself.
  EXPECT_EQ(r.TakeStatus(), TextFileReader::FileNotOpen);
  EXPECT_EQ(r.ReadReal(), 0.0);
  EXPECT_EQ(r.TakeStatus(), TextFileReader::FileNotOpen);
  EXPECT_EQ(r.ReadByte(), TextFileReader::EndMark);
  EXPECT_EQ(r.TakeStatus(), TextFileReader::FileNotOpen);
  EXPECT_EQ(r.ReadRestOfLine(), "");
  EXPECT_EQ(r.TakeStatus(), TextFileReader::FileNotOpen);
  EXPECT_EQ(r.ReadRestOfLine(5), "");
  EXPECT_EQ(r.TakeStatus(), TextFileReader::FileNotOpen);
  r.SkipLine();
  EXPECT_EQ(r.TakeStatus(), TextFileReader::FileNotOpen);
  // True without a file, so a loop that runs until AtEnd also stops on a closed reader. Even this
  // question stores the not-open status.
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(r.TakeStatus(), TextFileReader::FileNotOpen);
  r.CloseInput();
  EXPECT_EQ(r.TakeStatus(), TextFileReader::FileNotOpen);
}

TEST(TextFileReaderOpen, FailedOpenStoresTheSystemCodeAndLeavesTheReaderClosed) {
  TempDir dir;
  // Serves several cases: sub is opened as if it were a file, and file.txt is used as if it were a
  // folder.
  dir.Write("sub/file.txt", "1\r\n");
  struct Case {
    std::string name;
    int code;
  };
  std::filesystem::create_symlink("/dev/zero", dir.path() / "zero.prj");
  // Linux itself lets a folder or these devices be opened for reading, so a plain open call would
  // not yield EISDIR or ENODEV here.
  for (const Case& c :
       {Case{dir / "missing.prj", ENOENT}, Case{dir / "sub", EISDIR},
        Case{dir / "sub/file.txt/x", ENOTDIR}, Case{"", ENOENT},
        // Devices never end (/dev/zero) or hold nothing (/dev/null).
        Case{"/dev/zero", ENODEV}, Case{"/dev/null", ENODEV}, Case{dir / "zero.prj", ENODEV},
        // The system would see only "sub/file.txt": a NUL names no file.
        Case{dir / "sub/file.txt" + std::string(1, '\0') + "x", ENOENT}}) {
    SCOPED_TRACE(c.name);
    TextFileReader r;
    r.OpenForReading(c.name);
    EXPECT_EQ(r.TakeStatus(), c.code);
    ExpectEveryReadFailsNotOpen(r);
  }
}

TEST(TextFileReaderOpen, NeverOpenedAndClosedReadersFailEveryRead) {
  TextFileReader never;
  ExpectEveryReadFailsNotOpen(never);

  ReaderOn closed("1 2\r\n");
  EXPECT_EQ(closed.reader.ReadInteger(), 1);
  closed.reader.CloseInput();
  // Closing an open file is no failure, while closing the same reader again is one.
  EXPECT_EQ(closed.reader.TakeStatus(), Clear);
  ExpectEveryReadFailsNotOpen(closed.reader);
}

TEST(TextFileReaderStatus, StickyUntilTakenAndOverwrittenByALaterFailure) {
  TempDir dir;
  const std::string bad = dir.Write("bad.txt", "x 5\r\n");
  const std::string good = dir.Write("good.txt", "6\r\n");
  TextFileReader r;
  r.OpenForReading(bad);
  EXPECT_EQ(r.ReadInteger(), 0);
  EXPECT_EQ(r.ReadInteger(), 5);  // success does not clear
  r.CloseInput();
  r.OpenForReading(good);  // nor does a successful open
  EXPECT_EQ(r.ReadInteger(), 6);
  // Still the failure from bad.txt, although another file was opened and read without error since.
  EXPECT_EQ(r.TakeStatus(), TextFileReader::InvalidNumericFormat);
  EXPECT_EQ(r.TakeStatus(), Clear);

  r.OpenForReading(bad);
  r.ReadInteger();
  r.OpenForReading(dir / "missing");  // opening anew drops the open file
  // ENOENT replaces the format failure that was never taken: this status holds the latest failure,
  // while FirstFailure keeps the earliest.
  EXPECT_EQ(r.TakeStatus(), ENOENT);
  r.ReadReal();
  EXPECT_EQ(r.TakeStatus(), TextFileReader::FileNotOpen);
}

TEST(TextFileReaderRobustness, ReadErrorCountsAsTheEndWithAStatus) {
  // Address 0 of the process' own memory is never mapped: the open succeeds, every
  // read fails.
  TextFileReader r;
  // This path counts as a regular file, so it is not turned away as the devices are.
  r.OpenForReading("/proc/self/mem");
  ASSERT_EQ(r.TakeStatus(), Clear);
  EXPECT_EQ(r.ReadInteger(), 0);
  // Which code a failed read gives is left open. What matters is that the zero above does not pass
  // for a file that simply ended.
  EXPECT_NE(r.TakeStatus(), Clear);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(r.ReadRestOfLine(), "");
  r.CloseInput();
}

TEST(TextFileReaderRobustness, GarbageAndHugeLinesNeverHangOrCrash) {
  std::string garbage;
  // A fixed seed makes the same bytes on every run, so a failure can be repeated. The unsigned
  // arithmetic below wraps at 32 bits by definition.
  uint32_t seed = 12345;
  for (int i = 0; i < 300000; ++i) {
    seed = seed * 1103515245u + 12345u;
    // Uses bits from 16 upwards, because the lowest bits of such a generator repeat after short
    // periods. Roughly one byte in 26 becomes an x.
    garbage.push_back(static_cast<char>((seed >> 16) % 26 == 0 ? 'x' : (seed >> 16) & 0xff));
  }
  garbage += std::string(200000, '9');  // a huge digit run at the end, no line end
  // A Ctrl-Z (26) ends the reading early, so this copy replaces each one to have the whole text
  // read, including the long run of nines.
  const std::string withoutMarks = [&garbage] {
    std::string s = garbage;
    for (char& c : s) c = c == 26 ? 'z' : c;
    return s;
  }();
  // The as_const gives both pointers the same type, which the braced list needs.
  for (const std::string* bytes : {&std::as_const(garbage), &withoutMarks}) {
    ReaderOn file(*bytes);
    TextFileReader& r = file.reader;
    // Every operation moves forward or stops at the end, so this ends.
    for (int round = 0; !r.AtEnd(); ++round) {
      // The file has 500000 bytes and each round moves on by at least one, so this limit is
      // reached only if the reader stands still.
      ASSERT_LT(round, 2000000);
      r.ReadInteger();
      r.ReadReal();
      r.ReadByte();
      r.ReadRestOfLine(7);
    }
    // Clears whatever the garbage left behind, so that the next check sees the result of
    // CloseInput alone.
    r.TakeStatus();
    r.CloseInput();
    EXPECT_EQ(r.TakeStatus(), Clear);
  }
}

TEST(TextFileReaderByteOrderMark, SkippedAtTheVeryStartOnly) {
  const std::string bom = "\xEF\xBB\xBF";
  {
    ReaderOn file(bom + "42 label\r\n7\r\n");
    EXPECT_EQ(file.reader.ReadInteger(), 42);
    file.reader.SkipLine();
    EXPECT_EQ(file.reader.ReadInteger(), 7);
    EXPECT_EQ(file.reader.TakeStatus(), Clear);
  }
  {
    // The first line's text begins after the mark; a lone LF right after it ends a line.
    ReaderOn file(bom + "\nCu(100)\n");
    EXPECT_EQ(file.reader.ReadRestOfLine(), "");
    file.reader.SkipLine();
    EXPECT_EQ(file.reader.ReadRestOfLine(), "Cu(100)");
  }
  {
    ReaderOn file(bom);
    // A file holding just the mark counts as empty.
    EXPECT_TRUE(file.reader.AtEnd());
    EXPECT_EQ(file.reader.ReadInteger(), 0);
    EXPECT_EQ(file.reader.TakeStatus(), Clear);
  }
  {
    // Elsewhere the bytes are text like any other.
    ReaderOn file("1 \xEF\xBB\xBF");
    EXPECT_EQ(file.reader.ReadInteger(), 1);
    EXPECT_EQ(file.reader.ReadByte(), ' ');
    EXPECT_EQ(file.reader.ReadByte(), 0xEF);
  }
  {
    ReaderOn file(
        "\xEF\xBB"
        "1");  // cut short: no mark
    // The bytes examined in the search for a mark must not be lost when there is none: 0xEF still
    // comes first.
    EXPECT_EQ(file.reader.ReadByte(), 0xEF);
  }
  {
    ReaderOn file(bom + bom + "1");
    EXPECT_EQ(file.reader.ReadByte(), 0xEF);  // a second mark is text
  }
}

TEST(TextFileReaderByteOrderMark, SkippedWhenAPipeDeliversItByteByByte) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  std::thread writer([&ends] {
    for (const char byte : std::string("\xEF\xBB\xBF"
                                       "5\r\n")) {
      ASSERT_EQ(::write(ends[1], &byte, 1), 1);
      // The pause makes it likely that a single read returns just one byte, so the reader has to
      // collect three before it can decide about the mark.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::close(ends[1]);
  });
  TextFileReader r;
  // Opens the read end of the pipe again by its path, which also shows that a pipe is not refused
  // as the devices are.
  r.OpenForReading("/dev/fd/" + std::to_string(ends[0]));
  EXPECT_EQ(r.ReadInteger(), 5);
  EXPECT_EQ(r.TakeStatus(), Clear);
  r.CloseInput();
  // Comes before ends[0] is closed, so a writer still sending does not meet a broken pipe, and
  // before ends goes out of scope, since the thread uses it by reference.
  writer.join();
  ::close(ends[0]);
}

TEST(TextFileReaderFailure, TheFirstFailureKeepsItsLineAndToken) {
  for (const LineEndCase& c : LineEnds) {
    SCOPED_TRACE(c.name);
    ReaderOn file(Lines({"1", "2.5", "", "x 1,5", "7"}, c.end));
    TextFileReader& r = file.reader;
    EXPECT_EQ(r.ReadInteger(), 1);
    EXPECT_EQ(r.ReadReal(), 2.5);
    EXPECT_EQ(r.ReadInteger(), 0);  // "x" on line 4
    EXPECT_EQ(r.ReadReal(), 0.0);   // "1,5": a later failure keeps the first
    EXPECT_EQ(r.TakeStatus(), TextFileReader::InvalidNumericFormat);
    // Taking the status does not erase this record, so the details can be fetched afterwards.
    const TextFileReader::Failure first = r.FirstFailure();
    EXPECT_EQ(first.Status, TextFileReader::InvalidNumericFormat);
    EXPECT_EQ(first.Line, 4);
    EXPECT_EQ(first.Token, "x");
    EXPECT_TRUE(first.IntegerWanted);
    // After the status was taken the next failure is the first again.
    r.SkipLine();
    EXPECT_EQ(r.Line(), 5);
    EXPECT_EQ(r.ReadInteger(), 7);
    // A successful read leaves the old record in place; only the next failure replaces it.
    EXPECT_EQ(r.FirstFailure().Token, "x");
    r.CloseInput();
    r.ReadReal();
    EXPECT_EQ(r.FirstFailure().Status, TextFileReader::FileNotOpen);
  }
  TempDir dir;
  TextFileReader missing;
  missing.OpenForReading(dir / "missing.mdl");
  missing.ReadReal();  // not-open failures do not hide why it is not open
  EXPECT_EQ(missing.TakeStatus(), TextFileReader::FileNotOpen);
  // The status was not taken after the failed open, so ENOENT is still the first failure even
  // though TakeStatus returns the later not-open code.
  EXPECT_EQ(missing.FirstFailure().Status, ENOENT);
  EXPECT_EQ(missing.FirstFailure().Line, 0);
}

TEST(TextFileReaderEnd, AValueMissingAtTheEndIsToldApart) {
  // A value missing at the end reads as 0 with a clear status, just like a written 0, so
  // ValueMissing is the way to tell them apart.
  ReaderOn file(CrLf({"3", "", "4.5 x"}));
  TextFileReader& r = file.reader;
  EXPECT_EQ(r.ReadInteger(), 3);
  EXPECT_FALSE(r.ValueMissing());
  EXPECT_EQ(r.ReadReal(), 4.5);
  EXPECT_FALSE(r.ValueMissing());
  // Drops the x, which ReadReal would otherwise take as a malformed number and not as a missing
  // one.
  r.SkipLine();
  EXPECT_EQ(r.ReadReal(), 0.0);
  EXPECT_TRUE(r.ValueMissing());
  EXPECT_EQ(r.ReadInteger(), 0);
  EXPECT_TRUE(r.ValueMissing());
  EXPECT_EQ(r.TakeStatus(), Clear);
}

}  // namespace
}  // namespace zanth
