/*
 * Turns a file of 36-byte records back into ParticleRecords and groups them into frames. A failed
 * open leaves an error number and a null handle, and reads then return false. ReadFrame builds on
 * ReadRecord and finds a frame's end only by reading one record too far; that record waits in
 * pending_, which ReadRecord hands out first, so both calls can be mixed.
 */
#include "engine/ParticleRecordReader.h"

#include <bit>
#include <cerrno>
#include <cstdint>

#include <sys/stat.h>

#include "engine/DeviceFiles.h"

namespace zanth {

namespace {

uint32_t LittleEndian32(const unsigned char* bytes) {
  // Widened before shifting: a byte of 0x80 or more shifted by 24 would overflow int.
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

uint16_t LittleEndian16(const unsigned char* bytes) {
  return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

float Single(const unsigned char* bytes) { return std::bit_cast<float>(LittleEndian32(bytes)); }

}  // namespace

ParticleRecord DecodeParticleRecord(const unsigned char* bytes) {
  ParticleRecord record;
  record.X = Single(bytes + 0);
  record.Y = Single(bytes + 4);
  record.Z = Single(bytes + 8);
  record.Px = Single(bytes + 12);
  record.Py = Single(bytes + 16);
  record.Pz = Single(bytes + 20);
  record.Time = Single(bytes + 24);
  record.Mass = Single(bytes + 28);
  record.Index = LittleEndian16(bytes + 32);
  record.Run = LittleEndian16(bytes + 34);
  return record;
}

bool StartsNewFrame(const ParticleRecord& previous, const ParticleRecord& next) {
  // Indices 0, 3, 7, 0 split before the second 0. A NaN time differs even from itself, so such
  // records each start a frame.
  return next.Time != previous.Time || next.Run != previous.Run || next.Index <= previous.Index;
}

ParticleRecordReader::ParticleRecordReader(const std::string& fileName) {
  // /dev/zero would read as records without end.
  if (IsDeviceFile(fileName)) {
    error_ = ENODEV;
    return;
  }
  file_ = std::fopen(fileName.c_str(), "rb");
  if (file_ == nullptr) {
    error_ = errno;
    return;
  }
  // A directory opens for reading on Linux but holds no records.
  struct stat info {};
  const bool looked = ::fstat(::fileno(file_), &info) == 0;
  if (!looked || S_ISDIR(info.st_mode) || IsDeviceMode(info.st_mode)) {
    // errno is saved before fclose, which may change it.
    error_ = !looked ? errno : S_ISDIR(info.st_mode) ? EISDIR : ENODEV;
    std::fclose(file_);
    file_ = nullptr;
  }
}

ParticleRecordReader::~ParticleRecordReader() {
  if (file_ != nullptr) std::fclose(file_);
}

bool ParticleRecordReader::ReadRecord(ParticleRecord& record) {
  if (hasPending_) {
    record = pending_;
    hasPending_ = false;
    return true;
  }
  if (file_ == nullptr || atEnd_) return false;
  unsigned char bytes[ParticleRecordSize];
  // Cleared so that an older error is not taken for this read's.
  errno = 0;
  const std::size_t got = std::fread(bytes, 1, ParticleRecordSize, file_);
  if (got == ParticleRecordSize) {
    record = DecodeParticleRecord(bytes);
    return true;
  }
  atEnd_ = true;
  if (std::ferror(file_)) {
    error_ = errno != 0 ? errno : EIO;
  } else {
    // A 100-byte file gives two records and 28 trailing bytes.
    trailingBytes_ = got;
  }
  return false;
}

bool ParticleRecordReader::ReadFrame(std::vector<ParticleRecord>& frame) {
  frame.clear();
  ParticleRecord record;
  if (!ReadRecord(record)) return false;
  frame.push_back(record);
  while (ReadRecord(record)) {
    if (StartsNewFrame(frame.back(), record)) {
      pending_ = record;
      hasPending_ = true;
      break;
    }
    frame.push_back(record);
  }
  // Also true when a read failure ended the frame early; ErrorCode() tells the difference.
  return true;
}

}  // namespace zanth
