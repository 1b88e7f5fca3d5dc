// Reading the initial-conditions and dynamical-variables files back: records decoded
// from their 36 little-endian bytes, and grouped into the frames the sampler wrote.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/OutputFiles.h"

namespace zanth {

// Decodes the 36 bytes of one record (little-endian, whatever the host's byte order).
// Values keep the file's units: m, kg m/s, s, kg.
ParticleRecord DecodeParticleRecord(const unsigned char* bytes);

// A frame is one sample: records of one time and one run number in increasing particle
// index. Time and run are the file's own frame mark; an index that does not increase
// also starts a frame, because a trajectory whose last step falls on a sampling step
// writes the same time twice (the second time after the surface barrier).
bool StartsNewFrame(const ParticleRecord& previous, const ParticleRecord& next);

// Reads a record file sequentially, one record or one frame at a time.
class ParticleRecordReader {
 public:
  explicit ParticleRecordReader(const std::string& fileName);
  ~ParticleRecordReader();
  ParticleRecordReader(const ParticleRecordReader&) = delete;
  ParticleRecordReader& operator=(const ParticleRecordReader&) = delete;

  // The system's error number of a failed open or read; 0 while all is well.
  int ErrorCode() const { return error_; }
  // Bytes after the last whole record (a record cut off); known once the end is reached.
  std::size_t TrailingBytes() const { return trailingBytes_; }

  // The next whole record; false at the end of the whole records or on a read failure.
  bool ReadRecord(ParticleRecord& record);
  // The next frame, replacing the contents of frame; false when no record is left.
  bool ReadFrame(std::vector<ParticleRecord>& frame);

 private:
  std::FILE* file_ = nullptr;
  int error_ = 0;
  std::size_t trailingBytes_ = 0;
  bool atEnd_ = false;       // no further whole record: end of file or a read failure
  bool hasPending_ = false;  // the first record of the next frame, already read
  ParticleRecord pending_{};
};

}  // namespace zanth
