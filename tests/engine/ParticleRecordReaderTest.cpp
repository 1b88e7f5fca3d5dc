/*
 * Checks the way back from bytes to particle records: decoding one record, grouping records into
 * frames, and the reader's behaviour at the end of a file or on one it refuses. Input is either
 * built from bytes or written with ParticleRecordFile, so the round trip also ties reader and
 * writers to one layout. ReadFrame returns false both at the end and on failure, so the tests ask
 * ErrorCode afterwards to tell the two apart.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "ParticleRecordBytes.h"
#include "TempDir.h"
#include "engine/ParticleRecordReader.h"

namespace zanth {
namespace {

using testing::RecordBytes;
using testing::RecordFields;

// Reads a whole file into frames. One vector is reused for each ReadFrame call, and push_back
// stores a copy before the next call refills it.
std::vector<std::vector<ParticleRecord>> ReadFrames(const std::string& fileName) {
  ParticleRecordReader reader(fileName);
  std::vector<std::vector<ParticleRecord>> frames;
  std::vector<ParticleRecord> frame;
  while (reader.ReadFrame(frame)) frames.push_back(frame);
  EXPECT_EQ(reader.ErrorCode(), 0);
  return frames;
}

TEST(DecodeParticleRecord, FieldsAtTheirOffsetsLittleEndian) {
  // 1.0f = 3F800000, -2.5f = C0200000, 0.5f = 3F000000, 2.0f = 40000000.
  const unsigned char bytes[36] = {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x20, 0xC0, 0x00,
                                   0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00,
                                   0x00, 0x00, 0x00, 0x00, 0x80, 0xBF, 0x00, 0x00, 0xC0,
                                   0x3F, 0x00, 0x00, 0x40, 0x40, 0x34, 0x12, 0xFF, 0xFF};
  const ParticleRecord r = DecodeParticleRecord(bytes);
  EXPECT_EQ(r.X, 1.0f);
  EXPECT_EQ(r.Y, -2.5f);
  EXPECT_EQ(r.Z, 0.5f);
  EXPECT_EQ(r.Px, 2.0f);
  EXPECT_EQ(r.Py, 0.0f);
  // BF800000 is 1.0f with the sign bit set.
  EXPECT_EQ(r.Pz, -1.0f);
  EXPECT_EQ(r.Time, 1.5f);
  EXPECT_EQ(r.Mass, 3.0f);
  EXPECT_EQ(r.Index, 0x1234);
  // All 16 bits count; read as a signed value this would be -1.
  EXPECT_EQ(r.Run, 0xFFFF);
}

TEST(ParticleRecordReader, FramesChangeWithTimeRunOrFallingIndex) {
  testing::TempDir dir;
  // The order here is time, run, index, whereas the file stores the index before the run.
  struct Record {
    float time;
    uint16_t run, index;
  };
  // Run 1: initial-like frame of three, a periodic frame of two; run 2 at the same
  // time as run 1's last frame; then a periodic frame written again as the final
  // frame at the same time (the index falls back to 0).
  const std::vector<Record> records = {
      {0, 1, 0},      {0, 1, 1},      {0, 1, 2},      {1e-15f, 1, 0}, {1e-15f, 1, 2},
      {1e-15f, 2, 0}, {5e-15f, 2, 0}, {5e-15f, 2, 1}, {5e-15f, 2, 0}, {5e-15f, 2, 1}};
  std::string bytes;
  for (const Record& r : records) {
    bytes += RecordBytes({.X = r.index * 1e-10f, .Time = r.time, .Index = r.index, .Run = r.run});
  }
  const auto frames = ReadFrames(dir.Write("dynvars.znt", bytes));
  // Indices 0 and 2 at 1e-15 stay in one frame, since a gap is no fall. Run 2 at that time starts
  // the third frame, the time 5e-15 the fourth, and the fall from index 1 to 0 the fifth.
  const std::vector<std::size_t> expectedSizes = {3, 2, 1, 2, 2};
  ASSERT_EQ(frames.size(), expectedSizes.size());
  // Counts on across the frames, so that a lost, doubled or misplaced record shows.
  std::size_t next = 0;
  for (std::size_t f = 0; f < frames.size(); ++f) {
    ASSERT_EQ(frames[f].size(), expectedSizes[f]) << "frame " << f;
    for (const ParticleRecord& r : frames[f]) {
      EXPECT_EQ(r.Index, records[next].index);
      EXPECT_EQ(r.Run, records[next].run);
      EXPECT_EQ(r.Time, records[next].time);
      EXPECT_EQ(r.X, records[next].index * 1e-10f);
      ++next;
    }
  }
}

TEST(ParticleRecordReader, ReadsBackWhatTheWritersAppended) {
  testing::TempDir dir;
  const std::string fileName = dir / "dynvars.znt";
  struct Values {
    double x, y, z, px, py, pz, time, mass;
  };
  const std::vector<Values> frame = {
      {1.805e-10, -3.61e-10, 3e-10, 1e-23, -2e-23, -1.2e-21, 1.25e-14, 6.6335e-26},
      {0, 1.805e-10, -1.805e-10, 0, 0, 3.3e-24, 1.25e-14, 1.05521e-25}};
  for (uint16_t run : {uint16_t{1}, uint16_t{65535}}) {
    // The second run must append, or it would wipe out the first. Both carry the same time, so the
    // frames part at the change of run and the fall of the index.
    ParticleRecordFile file(
        fileName, run == 1 ? ParticleRecordFile::Mode::Truncate : ParticleRecordFile::Mode::Append);
    for (int32_t i = 0; i < static_cast<int32_t>(frame.size()); ++i) {
      const Values& v = frame[i];
      WriteAllParticles(file, i, run, v.x, v.y, v.z, v.px, v.py, v.pz, v.time, v.mass);
    }
    ASSERT_TRUE(file.Close());
  }
  const auto frames = ReadFrames(fileName);
  ASSERT_EQ(frames.size(), 2u);
  for (const auto& read : frames) {
    ASSERT_EQ(read.size(), frame.size());
    for (std::size_t i = 0; i < frame.size(); ++i) {
      const Values& v = frame[i];
      const ParticleRecord& r = read[i];
      // Exact equality holds because both sides round the same double to float once.
      EXPECT_EQ(r.X, static_cast<float>(v.x));
      EXPECT_EQ(r.Y, static_cast<float>(v.y));
      EXPECT_EQ(r.Z, static_cast<float>(v.z));
      EXPECT_EQ(r.Px, static_cast<float>(v.px));
      EXPECT_EQ(r.Py, static_cast<float>(v.py));
      EXPECT_EQ(r.Pz, static_cast<float>(v.pz));
      EXPECT_EQ(r.Time, static_cast<float>(v.time));
      EXPECT_EQ(r.Mass, static_cast<float>(v.mass));
      EXPECT_EQ(r.Index, i);
    }
  }
  EXPECT_EQ(frames[0][0].Run, 1);
  EXPECT_EQ(frames[1][0].Run, 65535);
}

TEST(ParticleRecordReader, CutOffRecordIsLeftOutAndCounted) {
  testing::TempDir dir;
  struct Case {
    std::size_t wholeRecords, extraBytes;
  };
  // 35 bytes are one short of a record, and {2, 20} makes 92 bytes: 72 in whole records and 20
  // left over. An empty file counts as no error.
  for (const Case c : {Case{0, 0}, Case{0, 35}, Case{2, 0}, Case{2, 1}, Case{2, 20}}) {
    std::string bytes;
    for (uint16_t i = 0; i < c.wholeRecords; ++i) bytes += RecordBytes({.Mass = 1, .Index = i});
    bytes += std::string(c.extraBytes, '\x7F');
    ParticleRecordReader reader(dir.Write("cut.znt", bytes));
    std::vector<ParticleRecord> frame;
    std::size_t records = 0;
    while (reader.ReadFrame(frame)) records += frame.size();
    EXPECT_EQ(records, c.wholeRecords) << c.wholeRecords << "+" << c.extraBytes;
    EXPECT_EQ(reader.TrailingBytes(), c.extraBytes);
    EXPECT_EQ(reader.ErrorCode(), 0);
    ParticleRecord record;
    // Reading again at the end must not count the left-over bytes twice.
    EXPECT_FALSE(reader.ReadRecord(record)) << "stays at its end";
    EXPECT_EQ(reader.TrailingBytes(), c.extraBytes);
  }
}

TEST(ParticleRecordReader, MissingFileFolderAndDeviceAreRefusedWithTheirCode) {
  testing::TempDir dir;
  struct Case {
    std::string name;
    int error;
  };
  // /dev/zero never ends, so a reader that accepted it would not finish.
  for (const Case& c : {Case{dir / "absent.znt", ENOENT}, Case{dir.path().string(), EISDIR},
                        Case{"/dev/zero", ENODEV}}) {
    ParticleRecordReader reader(c.name);
    std::vector<ParticleRecord> frame;
    EXPECT_FALSE(reader.ReadFrame(frame)) << c.name;
    EXPECT_EQ(reader.ErrorCode(), c.error) << c.name;
  }
}

}  // namespace
}  // namespace zanth
