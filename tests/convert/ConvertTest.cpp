/*
 * Checks the conversion of binary particle records to extended XYZ text at two levels. The first
 * tests call the element, species and number-formatting functions directly; the rest start the
 * converter as a separate process and compare its exit status, error text and output exactly.
 * Those runs take their files from a fresh temporary folder, and many share the same five records,
 * so the frame counts, byte sizes and record numbers they expect depend on that sequence staying
 * as it is.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "ParticleRecordBytes.h"
#include "TempDir.h"
#include "ZanthRunFifos.h"
#include "ZanthRunProcess.h"
#include "convert/ExtendedXyz.h"
#include "inputs/Elements.h"
#include "support/ParticleElements.h"

namespace zanth::convert {
namespace {

using support::ReadProjectileAtomicNumber;
using support::ReadTargetAtomicNumbers;
using support::SpeciesTable;
using testing::RecordBytes;
using testing::RecordFields;
using testing::TempDir;

constexpr float AmuKg = 1.66053e-27f;

TEST(Elements, NearestStandardMassNamesTheElement) {
  struct Case {
    double massAmu;
    const char* symbol;
  };
  // Co and Ni, like Te and I, stand in the table with the heavier element first, so a search that
  // assumes mass grows with atomic number would name the wrong one. 39.948 and 39.962 both give
  // Ar, which shows that the nearest mass wins without an exact match. 1e-3 and 500 lie beyond
  // both ends and take the first and the last element, H and Fm.
  for (const Case c : {Case{63.546, "Cu"}, Case{39.948, "Ar"}, Case{39.962, "Ar"}, Case{2.014, "H"},
                       Case{58.933, "Co"}, Case{58.693, "Ni"}, Case{127.6, "Te"}, Case{126.9, "I"},
                       Case{1e-3, "H"}, Case{500, "Fm"}}) {
    EXPECT_STREQ(ElementSymbol(NearestElementByMass(c.massAmu)), c.symbol) << c.massAmu;
  }
  EXPECT_STREQ(ElementSymbol(1), "H");
  EXPECT_STREQ(ElementSymbol(100), "Fm");
  // Numbers outside 1..100 give a null pointer, not an empty string, so a caller has to test the
  // result before printing it.
  EXPECT_EQ(ElementSymbol(0), nullptr);
  EXPECT_EQ(ElementSymbol(101), nullptr);
}

TEST(Elements, SymbolsNameTheElementsUpTo118AsWritten) {
  struct Case {
    const char* symbol;
    int z;
  };
  // The lookup from symbol to number reaches further than the one from number to symbol: Md gives
  // 101 here, while ElementSymbol(101) is null. Case matters and the whole string must match, so
  // "cu", "CU" and "Cuu" give 0, the answer for no element.
  for (const Case c :
       {Case{"H", 1}, Case{"Cu", 29}, Case{"Fm", 100}, Case{"Md", 101}, Case{"Og", 118},
        Case{"cu", 0}, Case{"CU", 0}, Case{"", 0}, Case{"Cuu", 0}}) {
    EXPECT_EQ(AtomicNumberOfSymbol(c.symbol), c.z) << c.symbol;
  }
}

TEST(Species, TargetLinesAndProjectileDecideAndMassFillsTheRest) {
  TempDir dir;
  // A NiAl target with LF line ends and a second line carrying free text after the mass.
  const std::string target = dir.Write(
      "nial.trg",
      testing::Lf({"0 0 0 28 58.69 NiAl(110)", "1.44 1.44 0 13 26.98 x", "0 1.44 -1.44 28 58.69"}));
  std::vector<int> numbers;
  std::string error;
  ASSERT_TRUE(ReadTargetAtomicNumbers(target, numbers, error)) << error;
  // One number per line, in file order and with repeats kept. The position matters, because the
  // species table later finds an atom's element by its line.
  EXPECT_EQ(numbers, (std::vector<int>{28, 13, 28}));

  int projectile = 0;
  ASSERT_TRUE(
      ReadProjectileAtomicNumber(dir.Write("xe.prj", "5.0 54 131.29 Xe\r\n"), projectile, error))
      << error;
  EXPECT_EQ(projectile, 54);

  SpeciesTable species;
  // Each lookup below passes copper's mass, so an answer other than Cu can only have come from the
  // numbers taken from the files.
  const double copperKg = 63.546 * 1.66053e-27;
  EXPECT_STREQ(species.Symbol(0, copperKg), "Cu") << "by mass while nothing is named";
  EXPECT_STREQ(species.Symbol(2, copperKg), "Cu");
  species.SetTargetAtomicNumbers(numbers);
  species.SetProjectileAtomicNumber(projectile);
  // Index 0 is the projectile and index n is line n of the target, that is numbers[n - 1]: index 2
  // reads numbers[1] = 13 and gives Al. Index 4 has no line among the three, so the mass decides
  // again.
  EXPECT_STREQ(species.Symbol(0, copperKg), "Xe");
  EXPECT_STREQ(species.Symbol(1, copperKg), "Ni");
  EXPECT_STREQ(species.Symbol(2, copperKg), "Al");
  EXPECT_STREQ(species.Symbol(3, copperKg), "Ni");
  EXPECT_STREQ(species.Symbol(4, copperKg), "Cu") << "beyond the target's lines: by mass";
}

TEST(Species, UnusableFilesAreRefusedWithTheirReason) {
  TempDir dir;
  struct Case {
    std::string fileName;
    // Chooses the reader: true for a target file, false for a projectile file.
    bool target;
    std::string error;
  };
  // Target errors name the first bad line, counted from 1, and an atomic number must lie in
  // 1..100, so both 0 and 101 are refused. A projectile error names no line, and a word in place
  // of the first number gives the same message as an atomic number of 0. An empty target file is
  // an error of its own, since no line in it is wrong.
  const std::vector<Case> cases = {
      {dir / "absent.trg", true,
       "Cannot read " + (dir / "absent.trg") + ": No such file or directory"},
      {dir.Write("z0.trg", testing::CrLf({"0 0 0 29 63.546 Cu", "1 1 0 0 63.546"})), true,
       "File format error in " + (dir / "z0.trg") + " at line 2"},
      {dir.Write("z101.trg", testing::CrLf({"0 0 0 101 63.546 Cu"})), true,
       "File format error in " + (dir / "z101.trg") + " at line 1"},
      // An empty last line reads as zeros, as in a simulation.
      {dir.Write("blank.trg", testing::CrLf({"0 0 0 29 63.546 Cu", ""})), true,
       "File format error in " + (dir / "blank.trg") + " at line 2"},
      {dir.Write("word.trg", testing::CrLf({"0 0 zero 29 63.546 Cu"})), true,
       "File format error in " + (dir / "word.trg") + " at line 1"},
      {dir.Write("empty.trg", ""), true, "No atoms in " + (dir / "empty.trg")},
      {dir.path().string(), true, "Cannot read " + dir.path().string() + ": Is a directory"},
      {dir / "absent.prj", false,
       "Cannot read " + (dir / "absent.prj") + ": No such file or directory"},
      {dir.Write("z0.prj", "5.0 0 39.948 Ar\r\n"), false,
       "File format error in " + (dir / "z0.prj") + ": no atomic number in 1..100"},
      {dir.Write("word.prj", "five 18 39.948 Ar\r\n"), false,
       "File format error in " + (dir / "word.prj") + ": no atomic number in 1..100"},
  };
  for (const Case& c : cases) {
    // Declared anew for each case, so a reader that failed without setting a reason could not pass
    // on the message of the case before.
    std::string error;
    std::vector<int> numbers;
    int z = 0;
    const bool read = c.target ? ReadTargetAtomicNumbers(c.fileName, numbers, error)
                               : ReadProjectileAtomicNumber(c.fileName, z, error);
    EXPECT_FALSE(read) << c.fileName;
    EXPECT_EQ(error, c.error);
  }
}

TEST(ExtendedXyz, PowerOfTenMovesTheDecimalPointOfTheShortestDigits) {
  struct Case {
    float value;
    int shift;
    const char* text;
  };
  // The point moves within the decimal digits, without a multiplication that could round:
  // 1.805e-10 shifted by 10 is exactly "1.805", while the very next float needs "1.8050002" to be
  // told apart. Plain notation is still used for 0.00001 and for 1500000000000000; 1e-6 and 1e16
  // are written with an exponent.
  for (const Case c :
       {Case{1.805e-10f, 10, "1.805"}, Case{-3.61e-10f, 10, "-3.61"}, Case{3e-10f, 10, "3"},
        Case{1.2e-9f, 10, "12"}, Case{1e-12f, 10, "0.01"}, Case{2.5e-15f, 15, "2.5"},
        Case{1234.5e-15f, 15, "1234.5"}, Case{1e-15f, 10, "0.00001"}, Case{1e-16f, 10, "1e-6"},
        Case{-1.5e-20f, 10, "-1.5e-10"}, Case{1e6f, 10, "1e16"},
        Case{1.5e5f, 10, "1500000000000000"}, Case{0.0f, 10, "0"},
        Case{std::nextafter(1.805e-10f, 1.0f), 10, "1.8050002"}}) {
    std::string text;
    AppendDecimalShifted(text, c.value, c.shift);
    EXPECT_EQ(text, c.text) << c.value << " shifted by " << c.shift;
  }
}

// The real zanth-convert, run in dir.
testing::ZanthRunResult RunConvert(const TempDir& dir, const std::vector<std::string>& arguments) {
  // The converter's working directory is the temporary folder, so a test may pass bare names such
  // as "dyn.znt" as well as full paths.
  return testing::RunZanth(
      {.args = arguments, .workDir = dir.path(), .program = ZANTH_CONVERT_BINARY});
}

// Two frames of run 1: the projectile and one copper atom at 0 and 2 fs, then one
// frame of run 2 (projectile only).
std::string TwoRunRecords() {
  // The masses are rounded to float as the records store them, and the converter must still print
  // 39.948 and 63.546 from them.
  const float arKg = 39.948f * AmuKg, cuKg = 63.546f * AmuKg;
  std::string bytes;
  bytes += RecordBytes({.X = 1.805e-10f,
                        .Y = -0.5e-10f,
                        .Z = 3e-10f,
                        .Pz = -1e-22f,
                        .Time = 0,
                        .Mass = arKg,
                        .Index = 0,
                        .Run = 1});
  // Fields left out of a record are expected as 0 in the output: this atom is written at "0 0
  // -1.805".
  bytes +=
      RecordBytes({.Z = -1.805e-10f, .Px = 2e-23f, .Time = 0, .Mass = cuKg, .Index = 1, .Run = 1});
  bytes += RecordBytes({.X = 1.805e-10f,
                        .Y = -0.5e-10f,
                        .Z = 2e-10f,
                        .Pz = -1e-22f,
                        .Time = 2e-15f,
                        .Mass = arKg,
                        .Index = 0,
                        .Run = 1});
  bytes += RecordBytes({.X = 1e-12f,
                        .Z = -1.805e-10f,
                        .Px = 2e-23f,
                        .Time = 2e-15f,
                        .Mass = cuKg,
                        .Index = 1,
                        .Run = 1});
  // The time goes back from 2 fs to 0.25 fs where the run changes, so a new frame cannot depend on
  // time increasing. This is the fifth record; tests that append one expect it to be reported as
  // record 6.
  bytes += RecordBytes({.Z = 3e-10f, .Time = 0.25e-15f, .Mass = arKg, .Index = 0, .Run = 2});
  return bytes;
}

TEST(ZanthConvert, WritesOneExtendedXyzFramePerSample) {
  TempDir dir;
  dir.Write("dyn.znt", TwoRunRecords());
  dir.Write("cu.trg", testing::CrLf({"0 0 0 29 63.546 Cu(100)"}));
  dir.Write("ar.prj", "1.0 18 39.948 Ar\r\n");
  // Positions are written in Å (1.805e-10 m is 1.805), times in fs (2e-15 s is 2) and masses in
  // amu. The copper atom's momentum of 2e-23 kg m/s, divided by 1.6311002e-23, is 1.2261662.
  const std::string header =
      "Properties=species:S:1:pos:R:3:momenta:R:3:masses:R:1:index:I:1:run:I:1";
  // Momenta in sqrt(amu eV) = 1.6311002e-23 kg m/s: -1e-22 kg m/s is -6.1308314.
  const std::string expected = "2\n" + header +
                               " Time=0 Run=1 pbc=\"F F F\"\n"
                               "Ar 1.805 -0.5 3 0 0 -6.1308312 39.948 0 1\n"
                               "Cu 0 0 -1.805 1.2261662 0 0 63.546 1 1\n"
                               "2\n" +
                               header +
                               " Time=2 Run=1 pbc=\"F F F\"\n"
                               "Ar 1.805 -0.5 2 0 0 -6.1308312 39.948 0 1\n"
                               "Cu 0.01 0 -1.805 1.2261662 0 0 63.546 1 1\n"
                               "1\n" +
                               header +
                               " Time=0.25 Run=2 pbc=\"F F F\"\n"
                               "Ar 0 0 3 0 0 0 39.948 0 2\n";
  const auto run = RunConvert(
      dir, {"--target", dir / "cu.trg", "--projectile", dir / "ar.prj", dir / "dyn.znt"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The whole text is compared, so the order of frames, of atoms within a frame and of columns is
  // fixed here along with the digits.
  EXPECT_EQ(run.out, expected);
}

// An editor's UTF-8 byte-order mark before the first atomic number changes no species.
TEST(ZanthConvert, TargetAndProjectileFilesMayBeginWithAByteOrderMark) {
  TempDir dir;
  dir.Write("dyn.znt", TwoRunRecords());
  // Lead and xenon: species that the masses would not give.
  const std::string target = testing::CrLf({"0 0 0 82 63.546 Pb", "1.805 0 0 82 63.546"});
  const std::string projectile = "1.0 54 39.948 Xe\r\n";
  dir.Write("plain.trg", target);
  dir.Write("plain.prj", projectile);
  // The mark is joined to the text at run time. Typed into one literal, the hex escape \xBF would
  // also swallow the hexadecimal digit that follows it.
  dir.Write("marked.trg", "\xEF\xBB\xBF" + target);
  dir.Write("marked.prj", "\xEF\xBB\xBF" + projectile);
  const auto plain = RunConvert(
      dir, {"--target", dir / "plain.trg", "--projectile", dir / "plain.prj", dir / "dyn.znt"});
  const auto marked = RunConvert(
      dir, {"--target", dir / "marked.trg", "--projectile", dir / "marked.prj", dir / "dyn.znt"});
  EXPECT_EQ(marked.status, 0) << marked.err;
  EXPECT_EQ(marked.err, "");
  EXPECT_EQ(marked.out, plain.out);
  // Equal outputs alone would also result if both runs ignored their files and went by mass,
  // giving Ar and Cu. Finding Xe and Pb shows that the files were used.
  EXPECT_NE(marked.out.find("\nXe "), std::string::npos);
  EXPECT_NE(marked.out.find("\nPb "), std::string::npos);
}

// The momenta stay beside the velocities: ASE's kinetic energy comes from them alone.
TEST(ZanthConvert, VelocitiesInAngstromPerFemtosecondBeforeTheMomenta) {
  TempDir dir;
  // 1e-22 kg m/s over 39.948 amu is 1507.503 m/s, that is 0.01507503 Å/fs.
  dir.Write("one.znt", RecordBytes({.Z = 3e-10f, .Pz = -1e-22f, .Mass = 39.948f * AmuKg}));
  const auto run = RunConvert(dir, {"--velocities", "--output", dir / "one.xyz", dir / "one.znt"});
  EXPECT_EQ(run.status, 0) << run.err;
  // With --output the text goes to the named file and standard output stays empty.
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(dir.Read("one.xyz"),
            "1\nProperties=species:S:1:pos:R:3:velo:R:3:momenta:R:3:masses:R:1:index:I:1:run:I:1"
            " Time=0 Run=0 pbc=\"F F F\"\nAr 0 0 3 0 0 -0.015075031 0 0 -6.1308312 39.948 0 0\n");
}

TEST(ZanthConvert, NonFiniteValuesAreWrittenAsNanAndInf) {
  TempDir dir;
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A trajectory that blew up: the library alone would write "-nan" and "if000000000".
  dir.Write("blown.znt", RecordBytes({.X = inf,
                                      .Y = -inf,
                                      .Z = nan,
                                      .Px = -nan,
                                      .Py = inf,
                                      .Pz = -inf,
                                      .Time = 1e-15f,
                                      .Mass = 39.948f * AmuKg,
                                      .Run = 3}));
  const auto momenta = RunConvert(dir, {dir / "blown.znt"});
  EXPECT_EQ(momenta.status, 0) << momenta.err;
  EXPECT_EQ(momenta.err, "");
  EXPECT_EQ(momenta.out,
            "1\nProperties=species:S:1:pos:R:3:momenta:R:3:masses:R:1:index:I:1:run:I:1 Time=1 "
            "Run=3 pbc=\"F F F\"\nAr inf -inf nan nan inf -inf 39.948 0 3\n");
  const auto velocities = RunConvert(dir, {"--velocities", dir / "blown.znt"});
  EXPECT_EQ(velocities.status, 0) << velocities.err;
  // Compares the atom's line alone. The velocities come first and repeat the pattern of the
  // momenta, "nan inf -inf" twice, because dividing by a finite positive mass keeps both the nan
  // and the signs.
  EXPECT_EQ(velocities.out.substr(velocities.out.find("\nAr ")),
            "\nAr inf -inf nan nan inf -inf nan inf -inf 39.948 0 3\n");
}

// A text file, a file cut short or a file of other numbers named by mistake: refused
// before anything is written, an existing output left as it was.
TEST(ZanthConvert, AFileThatIsNotRecordsIsRefused) {
  const std::string records = TwoRunRecords();
  const float cuKg = 63.546f * AmuKg;
  struct Case {
    const char* what;
    std::string bytes;
    std::string why;  // after "is not a record file: "
  };
  // Records count from 1. Five records are 180 bytes, so 17 more make the 197 of the first case,
  // and a record appended to the five is number 6. In the text file, '.' and '5' are the bytes
  // 0x2E and 0x35, which read low byte first as 0x352E = 13614. Index 8191 is the first one past
  // the limit of 8190.
  const Case cases[] = {
      {"cut short", records + records.substr(0, 17),
       "its size, 197 bytes, is not a multiple of the 36 bytes of a record"},
      // 36 bytes of impact lines: ".5" of the last one read as a particle index is 13614.
      {"a text file", testing::CrLf({"0.0 0.0", "0.5 0.5", "1.0 1.0", "1.5 1.5"}),
       "record 1 has particle index 13614 (a simulation has at most 8190 target atoms)"},
      {"index 8191", records + RecordBytes({.Mass = cuKg, .Index = 8191, .Run = 2}),
       "record 6 has particle index 8191 (a simulation has at most 8190 target atoms)"},
      {"mass 0", records + RecordBytes({.Mass = 0, .Index = 1, .Run = 2}),
       "record 6 has mass 0 kg (a mass is positive)"},
      {"negative mass", RecordBytes({.Mass = -cuKg}) + records,
       "record 1 has mass -1.0552e-25 kg (a mass is positive)"},
      {"mass not a number",
       records + RecordBytes({.Mass = std::numeric_limits<float>::quiet_NaN()}),
       "record 6 has mass nan kg (a mass is positive)"},
      {"negative time", records + RecordBytes({.Time = -1e-15f, .Mass = cuKg, .Run = 2}),
       "record 6 has time -1e-15 s (a time counts from 0)"},
      {"infinite time",
       records + RecordBytes({.Time = std::numeric_limits<float>::infinity(), .Mass = cuKg}),
       "record 6 has time inf s (a time counts from 0)"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string input = dir.Write("in.znt", c.bytes);
    // Output from an earlier run, in effect: it must survive, so the input has to be checked
    // before the output file is opened for writing.
    dir.Write("out.xyz", "kept\n");
    const auto toFile = RunConvert(dir, {"--output", dir / "out.xyz", input});
    EXPECT_EQ(toFile.status, 1) << c.what;
    EXPECT_EQ(toFile.err,
              "Error: " + input + " is not a record file: " + c.why + "; nothing was converted\n")
        << c.what;
    EXPECT_EQ(dir.Read("out.xyz"), "kept\n") << c.what;
    // In most cases the bad record or the stray bytes come after frames that are valid. Empty
    // standard output shows that the whole file is checked before the first frame is written.
    const auto toStdout = RunConvert(dir, {input});
    EXPECT_EQ(toStdout.status, 1) << c.what;
    EXPECT_EQ(toStdout.out, "") << c.what;
  }
}

// A reader that closes the pipe early (`| head`) ends the conversion without a word:
// what it took was its choice. A full disk is a failure with its reason.
TEST(ZanthConvert, AReaderThatClosesThePipeIsNoFailureAFullDiskIs) {
  TempDir dir;
  std::string records;  // 3000 frames, some 300 KB of text: more than a pipe holds
  for (int k = 0; k < 3000; ++k) {
    // Each record has a time of its own and so becomes a frame of its own. The text must outgrow
    // the pipe's buffer, or the converter could finish writing before head leaves and never meet
    // the closed pipe.
    records += RecordBytes({.Time = static_cast<float>(k) * 1e-15f, .Mass = 6.6e-26f, .Run = 1});
  }
  const std::string input = dir.Write("many.znt", records);
  struct Case {
    const char* what;
    std::string shell;  // around "$@", the converter and its arguments
    int status;
    std::string err;
  };
  // Without pipefail the shell would report the status of head, 0 even if the converter had
  // failed. In the second case exec replaces the shell, so the status seen is the converter's own.
  const Case cases[] = {
      {"| head", "set -o pipefail; \"$@\" | head -c 10 >/dev/null", 0, ""},
      {"> /dev/full", "exec \"$@\" >/dev/full", 1,
       "Error: Cannot write standard output: No space left on device\n"},
  };
  for (const Case& c : cases) {
    const auto run = testing::RunZanth({.args = {input},
                                        .workDir = dir.path(),
                                        .program = ZANTH_CONVERT_BINARY,
                                        .shellCommand = c.shell});
    EXPECT_EQ(run.status, c.status) << c.what;
    EXPECT_EQ(run.err, c.err) << c.what;
  }
}

// A pipe cannot be looked at beforehand: the conversion stops where the records end.
TEST(ZanthConvert, APipeThatIsNotRecordsStopsTheConversionWithAnError) {
  const std::string records = TwoRunRecords();
  struct Case {
    const char* what;
    std::string bytes;
    std::string err;  // after "Error: FIFO is not a record file: "
    long frames;      // written before the error
  };
  // Both inputs begin with the same five records, yet the number of frames differs. The 17 stray
  // bytes start no record, so the third frame is complete and is written. The record with index
  // 9000 has the run and time of record 5 and so belongs to the third frame, which is then held
  // back, leaving 2.
  const Case cases[] = {
      {"cut short", records + records.substr(0, 17),
       "it ends in 17 bytes that are not a whole 36-byte record; converted 3 frames before it\n",
       3},
      // The third frame is not written in part.
      {"index 9000 in the third frame",
       records + RecordBytes({.Time = 0.25e-15f, .Mass = 1e-25f, .Index = 9000, .Run = 2}),
       "record 6 has particle index 9000 (a simulation has at most 8190 target atoms); "
       "converted 2 frames before it\n",
       2},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::filesystem::path fifo = dir.path() / "dyn.znt";
    testing::PlaceFifo(fifo);
    // The FIFO is fed while the converter runs, since opening one end of a FIFO normally waits for
    // the other: writing the bytes beforehand would block with no reader there.
    const auto run =
        testing::RunZanth({.args = {fifo.string()},
                           .workDir = dir.path(),
                           .program = ZANTH_CONVERT_BINARY,
                           .alongside = [&](pid_t, const std::atomic<bool>& childGone) {
                             testing::ServeFifoOnce(fifo, c.bytes, childGone, [] {});
                           }});
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_EQ(run.err, "Error: " + fifo.string() + " is not a record file: " + c.err) << c.what;
    long frames = 0;
    // Each frame's header holds "Properties=" once, so counting it counts the frames actually
    // written, independently of the number the error message claims. Searching on from at + 1
    // keeps a match from being found twice.
    for (std::size_t at = run.out.find("Properties="); at != std::string::npos;
         at = run.out.find("Properties=", at + 1)) {
      ++frames;
    }
    EXPECT_EQ(frames, c.frames) << c.what;
  }
}

TEST(ZanthConvert, BadArgumentsAndUnusableFilesAreRefused) {
  TempDir dir;
  dir.Write("dyn.znt", TwoRunRecords());
  dir.Write("bad.trg", "0 0 0 0 63.546 Cu\r\n");
  const std::string znt = dir / "dyn.znt";
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string errStart;  // first line of stderr
  };
  // Status 2 stands for a wrong command line, 1 for a file that cannot be read, understood or
  // written. The target, projectile and output cases pass a valid record file, so the error can
  // come only from the file under test.
  const std::vector<Case> cases = {
      {{}, 2, "usage: zanth-convert [--velocities] [--target FILE.trg] [--projectile FILE.prj]"},
      {{"--frames", znt}, 2, "Unknown option --frames"},
      {{znt, znt}, 2, "Only one record file can be converted at a time"},
      {{znt, "--target"}, 2, "--target needs a file name"},
      {{dir / "absent.znt"},
       1,
       "Error: Cannot read " + (dir / "absent.znt") + ": No such file or directory"},
      {{dir.path().string()}, 1, "Error: Cannot read " + dir.path().string() + ": Is a directory"},
      {{"--target", dir / "absent.trg", znt},
       1,
       "Error: Cannot read " + (dir / "absent.trg") + ": No such file or directory"},
      {{"--target", dir / "bad.trg", znt},
       1,
       "Error: File format error in " + (dir / "bad.trg") + " at line 1"},
      {{"--projectile", dir / "absent.prj", znt},
       1,
       "Error: Cannot read " + (dir / "absent.prj") + ": No such file or directory"},
      // Devices would read as records, atoms or blanks without end.
      {{"/dev/zero"}, 1, "Error: Cannot read /dev/zero: a device, not a file"},
      {{"--target", "/dev/zero", znt}, 1, "Error: Cannot read /dev/zero: a device, not a file"},
      {{"--projectile", "/dev/zero", znt}, 1, "Error: Cannot read /dev/zero: a device, not a file"},
      {{"--output", dir / "no/such/dir/out.xyz", znt},
       1,
       "Error: Cannot write " + (dir / "no/such/dir/out.xyz") + ": No such file or directory"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.arguments) shown += " " + a;
    const auto run = RunConvert(dir, c.arguments);
    EXPECT_EQ(run.status, c.status) << shown;
    // Only the first line is compared, as the usage text may run on. If there is no line break,
    // find gives npos and substr takes the whole text.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.errStart) << shown;
    EXPECT_EQ(run.out, "") << shown;
  }
}

// `zanth-convert --output d.znt d.znt` once emptied a record file and exited 0.
TEST(ZanthConvert, AnOutputThatIsAFileReadIsRefusedAndLeftAsItWas) {
  TempDir dir;
  const std::string records = TwoRunRecords();
  const std::string target = testing::CrLf({"0 0 0 29 63.546 Cu(100)"});
  const std::string projectile = "1.0 18 39.948 Ar\r\n";
  dir.Write("dyn.znt", records);
  dir.Write("cu.trg", target);
  dir.Write("ar.prj", projectile);
  // The folder has to exist: the system looks up "x" before it follows "..", so "./x/../dyn.znt"
  // would otherwise name nothing.
  std::filesystem::create_directory(dir.path() / "x");
  std::filesystem::create_symlink("dyn.znt", dir.path() / "link.znt");
  // A hard link is a second name of equal standing, with no path leading from one to the other.
  // Comparing resolved paths would miss it; the identity of the file itself has to be compared.
  std::filesystem::create_hard_link(dir.path() / "dyn.znt", dir.path() / "hard.znt");
  const std::vector<std::string> named = {"--target", "cu.trg", "--projectile", "ar.prj"};
  struct Case {
    std::string output;
    std::string other;  // what the refusal names it as
  };
  // The refusal quotes both names as they were given on the command line, not in resolved form:
  // "./x/../dyn.znt" is reported as it stands, and the record file remains "dyn.znt".
  const Case cases[] = {
      {"dyn.znt", "the record file \"dyn.znt\""},
      {"./x/../dyn.znt", "the record file \"dyn.znt\""},
      {dir / "dyn.znt", "the record file \"dyn.znt\""},
      {"link.znt", "the record file \"dyn.znt\""},
      {"hard.znt", "the record file \"dyn.znt\""},
      {"./cu.trg", "the target file \"cu.trg\""},
      {"x/../ar.prj", "the projectile file \"ar.prj\""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = named;
    arguments.insert(arguments.end(), {"--output", c.output, "dyn.znt"});
    const auto run = RunConvert(dir, arguments);
    EXPECT_EQ(run.status, 2) << c.output;
    EXPECT_EQ(run.err, "Error: the output file \"" + c.output + "\" is the same file as " +
                           c.other + "; nothing was written\n");
    EXPECT_EQ(run.out, "");
    // All three inputs are read back after each case, whichever one the output named. The cases
    // share one folder, so a file damaged by one of them would also upset those that follow.
    EXPECT_EQ(dir.Read("dyn.znt"), records) << c.output;
    EXPECT_EQ(dir.Read("cu.trg"), target) << c.output;
    EXPECT_EQ(dir.Read("ar.prj"), projectile) << c.output;
  }
  // Another name in the same folder converts as ever.
  const auto run = RunConvert(dir, {"--output", "./x/../dyn.xyz", "dyn.znt"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(dir.Read("dyn.xyz").empty());
}

TEST(ZanthConvert, HelpGoesToStandardOutput) {
  TempDir dir;
  const auto run = RunConvert(dir, {"--help"});
  EXPECT_EQ(run.status, 0);
  // rfind with position 0 can match only at the very start, so this tests for a prefix. Asked for
  // with --help, the usage text goes to standard output with status 0; when arguments are missing
  // it goes to standard error with status 2.
  EXPECT_EQ(run.out.rfind("usage: zanth-convert", 0), 0u);
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace zanth::convert
