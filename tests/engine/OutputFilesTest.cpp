/*
 * Checks the particle output from the bytes of one record up to whole files. The first tests fix
 * the 36-byte layout and the rounding to float; the writer tests then use EncodeParticleRecord for
 * their expected bytes and so rest on that layout. The tests that compare file contents follow one
 * path: open a ParticleRecordFile, append through a writer, close it, and read the bytes back from
 * a temporary folder. Close has to come before the reading, and its result is where the tests look
 * for failures.
 */
#include "engine/OutputFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "TempDir.h"

namespace zanth {
namespace {

using testing::TempDir;

// The bytes of a float and of a 16-bit value as they stand in a little-endian file.
std::string FloatBytes(float f) {
  uint32_t bits;
  // Copying the bits avoids reading a float through an integer pointer, and the shifts take the
  // lowest byte first whatever the machine's own order: 1.0f is 3F800000 and gives 00 00 80 3F.
  std::memcpy(&bits, &f, 4);
  return {static_cast<char>(bits), static_cast<char>(bits >> 8), static_cast<char>(bits >> 16),
          static_cast<char>(bits >> 24)};
}
// The braces build the string from a list of characters, so zero bytes count: Word(7) is 07 00,
// two characters long.
std::string Word(uint16_t w) { return {static_cast<char>(w), static_cast<char>(w >> 8)}; }

TEST(ParticleRecord, BytesAtTheirOffsets) {
  const ParticleRecord record{1.0f,     -2.0f,     0.5f,        3.0e-22f, -4.0e-22f,
                              5.5e-22f, 1.25e-13f, 1.0552e-25f, 0x1234,   0xABCD};
  const auto bytes = EncodeParticleRecord(record);
  const std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  ASSERT_EQ(text.size(), 36u);
  // The length is passed because the literal starts with zero bytes, where a plain C string would
  // end.
  EXPECT_EQ(text.substr(0, 4), std::string("\x00\x00\x80\x3f", 4));  // 1.0f
  EXPECT_EQ(text.substr(4, 4), std::string("\x00\x00\x00\xc0", 4));  // -2.0f
  EXPECT_EQ(text.substr(8, 4), std::string("\x00\x00\x00\x3f", 4));  // 0.5f
  EXPECT_EQ(text.substr(12, 4), FloatBytes(3.0e-22f));
  EXPECT_EQ(text.substr(16, 4), FloatBytes(-4.0e-22f));
  EXPECT_EQ(text.substr(20, 4), FloatBytes(5.5e-22f));
  EXPECT_EQ(text.substr(24, 4), FloatBytes(1.25e-13f));
  EXPECT_EQ(text.substr(28, 4), FloatBytes(1.0552e-25f));
  EXPECT_EQ(text.substr(32, 2), "\x34\x12");
  EXPECT_EQ(text.substr(34, 2), "\xcd\xab");
}

TEST(ParticleRecord, WriterRoundsEveryDoubleToTheNearestFloat) {
  TempDir dir;
  const double halfway = 1.0 + std::ldexp(1.0, -24);  // ties to the even 1.0f
  // Neighbouring floats just above 1 lie 2^-23 apart. This value is a little past the middle and
  // must round up to 1 + 2^-23; cutting off the extra digits would give 1.0f.
  const double aboveHalfway = halfway + std::ldexp(1.0, -40);
  ParticleRecordFile file(dir / "r.znt", ParticleRecordFile::Mode::Truncate);
  WriteAllParticles(file, 8190, 7, 0.1, halfway, aboveHalfway, -0.1, 1e-50, -1e-50, 2.5e-14,
                    1.0552e-25);
  ASSERT_TRUE(file.Close());
  const std::string bytes = dir.Read("r.znt");
  const std::string expected = FloatBytes(0.1f) + FloatBytes(1.0f) +
                               FloatBytes(1.0f + std::ldexp(1.0f, -23)) + FloatBytes(-0.1f) +
                               FloatBytes(0.0f) + FloatBytes(-0.0f) + FloatBytes(2.5e-14f) +
                               FloatBytes(1.0552e-25f) + Word(8190) + Word(7);
  // Bytes tell 0.0f from -0.0f, which compare equal as numbers; -1e-50 is too small for a float
  // but keeps its sign.
  EXPECT_EQ(bytes, expected);
}

// Momenta (kg m/s) of a copper atom whose p² equals 2·m·E exactly in double precision,
// for E = 1 eV and 100 eV at 1.60219e-19 J per eV.
constexpr double CopperMass = 1.0552e-25;
constexpr double OneEVMomentum = 1.83882075689829e-22;
// Momentum grows with the square root of the energy, so a hundred times the energy takes ten times
// the momentum.
constexpr double HundredEVMomentum = 1.83882075689829e-21;

// Index 0 is the projectile. The field written tells whether the file gets a record; whether the
// frame goes on follows from code alone.
struct WriterCase {
  const char* what;
  uint16_t code;
  int32_t i;
  double z, px, py, pz;
  bool written;
};

TEST(RecordWriters, WhoIsWrittenAndWhetherTheFrameGoesOn) {
  // This value and 5e-11 become the same float, so the writers must compare the double before it
  // is narrowed.
  const double above5e11 = std::nextafter(5e-11, 1.0);
  // Between 1 eV at 1.60219e-19 J and 1 eV at 1.602192e-19 J: above the writers' eV.
  const double betweenTheTwoEV = std::sqrt(2 * CopperMass * 1.6021905e-19);
  const double tan5 = 0.0874887;
  // The energy cases need all three axes: 1e-22, 1e-22 and 1.3e-22 give p² = 3.69e-44, above the
  // 3.38e-44 of 1 eV, though no single axis reaches it. In the angle cases with pz = 1, px and py
  // are the tangents themselves. A value exactly on a limit is not written.
  const WriterCase cases[] = {
      {"all: at rest below the surface", 0, 5, -3e-10, 0, 0, 0, true},
      {"all: projectile", 0, 0, 1e-9, 1, 2, -3, true},
      {"projectile only: projectile", 1, 0, -1e-9, 0, 0, 0, true},
      {"projectile only: target atom", 1, 1, 1e-9, 1, 1, 1, false},
      {"1 eV: exactly 1 eV", 2, 3, 0, 0, 0, OneEVMomentum, false},
      {"1 eV: just above", 2, 3, 0, 0, 0, std::nextafter(OneEVMomentum, 1.0), true},
      {"1 eV: 1.6021905e-19 J", 2, 3, 0, 0, betweenTheTwoEV, 0, true},
      {"1 eV: split over three axes", 2, 3, 0, 1e-22, 1e-22, 1.3e-22, true},
      {"1 eV: at rest", 2, 0, 0, 0, 0, 0, false},
      {"100 eV: exactly 100 eV", 3, 2, 0, 0, 0, HundredEVMomentum, false},
      {"100 eV: just above", 3, 2, 0, -std::nextafter(HundredEVMomentum, 1.0), 0, 0, true},
      {"100 eV: 1 eV", 3, 2, 0, 0, 0, 2 * OneEVMomentum, false},
      {"emitted: z exactly 5e-11", 4, 4, 5e-11, 0, 0, 1e-22, false},
      {"emitted: z just above", 4, 4, above5e11, 0, 0, 1e-22, true},
      {"emitted: pz exactly 0", 4, 4, 1e-9, 1e-22, 0, 0, false},
      {"emitted: moving inwards", 4, 4, 1e-9, 0, 0, -1e-22, false},
      {"emitted: grazing exit", 4, 0, 1e-9, 1e-20, 0, 1e-30, true},
      {"near normal: along the normal", 5, 6, 1e-9, 0, 0, 1e-22, true},
      {"near normal: exactly 5 degrees", 5, 6, 1e-9, tan5, 0, 1, false},
      {"near normal: just inside", 5, 6, 1e-9, std::nextafter(tan5, 0.0), 0, 1, true},
      {"near normal: in y", 5, 6, 1e-9, 0, -0.08, 1, true},
      {"near normal: both axes outside", 5, 6, 0.08, 0.07, 0.06, 1, false},  // 0.0922
      {"near normal: z exactly 5e-11", 5, 6, 5e-11, 0, 0, 1, false},
      {"near normal: pz exactly 0", 5, 6, 1e-9, 0, 0, 0, false},
      {"near normal: moving inwards", 5, 6, 1e-9, 0, 0, -1, false},
  };
  for (const WriterCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder and file for each case, so that the file holds this case's record or nothing.
    TempDir dir;
    ParticleRecordFile file(dir / "dynvars.znt", ParticleRecordFile::Mode::Truncate);
    const bool goesOn = OutputWriterFor(c.code)(file, c.i, 3, 1e-10, -2e-10, c.z, c.px, c.py, c.pz,
                                                1e-13, CopperMass);
    ASSERT_TRUE(file.Close());
    // Code 1 ends the frame at the projectile and at a target atom alike, as no later particle
    // could be written.
    EXPECT_EQ(goesOn, c.code != 1);
    const std::string bytes = dir.Read("dynvars.znt");
    if (!c.written) {
      EXPECT_EQ(bytes.size(), 0u);
      continue;
    }
    ASSERT_EQ(bytes.size(), ParticleRecordSize);
    const ParticleRecord expected{1e-10f,
                                  -2e-10f,
                                  static_cast<float>(c.z),
                                  static_cast<float>(c.px),
                                  static_cast<float>(c.py),
                                  static_cast<float>(c.pz),
                                  1e-13f,
                                  static_cast<float>(CopperMass),
                                  static_cast<uint16_t>(c.i),
                                  3};
    const auto encoded = EncodeParticleRecord(expected);
    EXPECT_EQ(bytes, std::string(encoded.begin(), encoded.end()));
  }
}

TEST(RecordWriters, OneWriterPerSelectionCode) {
  const OutputWriter named[] = {WriteAllParticles,   WriteProjectileOnly, WriteAboveOneEV,
                                WriteAboveHundredEV, WriteEmitted,        WriteEmittedNearNormal};
  for (uint16_t code = 0; code < 6; ++code) EXPECT_EQ(OutputWriterFor(code), named[code]);
  // These codes have no writer, so a caller must test for null before calling the result.
  for (uint16_t code : {6, 7, 100, 65535}) EXPECT_EQ(OutputWriterFor(code), nullptr) << code;
}

std::string Frame(int32_t first, int32_t count, uint16_t run) {
  std::string bytes;
  for (int32_t i = first; i < first + count; ++i) {
    // The time is multiplied in float here and in double by WriteFrame. The runs with records are
    // 0, 1, 2 and 4, which scale without rounding, so both give the same bits; another run number
    // may differ in the last one.
    const auto record = EncodeParticleRecord(ParticleRecord{
        float(i), 0, 0, 0, 0, 0, 1e-14f * float(run), 1e-25f, static_cast<uint16_t>(i), run});
    bytes.append(record.begin(), record.end());
  }
  return bytes;
}

void WriteFrame(const std::string& name, ParticleRecordFile::Mode mode, int32_t first,
                int32_t count, uint16_t run) {
  ParticleRecordFile file(name, mode);
  for (int32_t i = first; i < first + count; ++i) {
    WriteAllParticles(file, i, run, i, 0, 0, 0, 0, 0, 1e-14 * run, 1e-25);
  }
  ASSERT_TRUE(file.Close());
}

TEST(ParticleRecordFile, TruncateStartsAnewAndAppendGoesAfterTheEnd) {
  TempDir dir;
  const std::string name = dir / "dynvars.znt";
  WriteFrame(name, ParticleRecordFile::Mode::Truncate, 0, 3, 1);
  WriteFrame(name, ParticleRecordFile::Mode::Append, 0, 2, 2);
  EXPECT_EQ(dir.Read("dynvars.znt"), Frame(0, 3, 1) + Frame(0, 2, 2));

  WriteFrame(name, ParticleRecordFile::Mode::Truncate, 5, 1, 0);
  EXPECT_EQ(dir.Read("dynvars.znt"), Frame(5, 1, 0));

  // An empty frame still leaves a truncated file empty and an appended one unchanged.
  WriteFrame(name, ParticleRecordFile::Mode::Append, 0, 0, 3);
  EXPECT_EQ(dir.Read("dynvars.znt"), Frame(5, 1, 0));
  WriteFrame(name, ParticleRecordFile::Mode::Truncate, 0, 0, 3);
  EXPECT_TRUE(std::filesystem::exists(name));
  EXPECT_EQ(dir.Read("dynvars.znt"), "");

  // Appending to a file that is not there creates it.
  WriteFrame(dir / "new.znt", ParticleRecordFile::Mode::Append, 1, 1, 4);
  EXPECT_EQ(dir.Read("new.znt"), Frame(1, 1, 4));
}

TEST(ParticleRecordFile, PartialRecordAtTheEndIsKeptAndNewRecordsFollowIt) {
  TempDir dir;
  const std::string tail = "\x01\x02\x03\x04\x05";
  const std::string name = dir.Write("dynvars.znt", Frame(0, 1, 1) + tail);
  WriteFrame(name, ParticleRecordFile::Mode::Append, 0, 2, 2);
  // The new records start at byte 41, directly after the 36 + 5 bytes, and not at a multiple of
  // 36.
  EXPECT_EQ(dir.Read("dynvars.znt"), Frame(0, 1, 1) + tail + Frame(0, 2, 2));
}

TEST(ParticleRecordFile, CloseReportsEveryFailure) {
  TempDir dir;
  const std::string intoMissingFolder = dir / "no/such/folder/inivars.znt";
  dir.Write("sub/x", "");
  const std::string folder = dir / "sub";
  for (const auto mode : {ParticleRecordFile::Mode::Truncate, ParticleRecordFile::Mode::Append}) {
    for (const std::string& name : {intoMissingFolder, folder}) {
      SCOPED_TRACE(name);
      ParticleRecordFile file(name, mode);
      file.Append(ParticleRecord{});  // records to a file that did not open are lost...
      EXPECT_FALSE(file.Close());     // ...and said so
      // The failure stays: a second Close does not turn it into success.
      EXPECT_FALSE(file.Close());
    }
  }
  // A full device takes the open but not the bytes.
  ParticleRecordFile full("/dev/full", ParticleRecordFile::Mode::Append);
  // Five records are 180 bytes, few enough to wait in a buffer, so the failed write may come to
  // light only in Close.
  for (int i = 0; i < 5; ++i) WriteAllParticles(full, i, 1, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_FALSE(full.Close());
}

}  // namespace
}  // namespace zanth
