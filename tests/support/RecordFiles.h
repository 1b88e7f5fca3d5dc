// An output data file read back whole with the program's own record reader.
#pragma once

#include <string>
#include <vector>

#include "engine/ParticleRecordReader.h"

namespace zanth::testing {

inline std::vector<ParticleRecord> ReadRecords(const std::string& fileName) {
  ParticleRecordReader reader(fileName);
  std::vector<ParticleRecord> records;
  ParticleRecord record{};
  while (reader.ReadRecord(record)) records.push_back(record);
  return records;
}

inline std::vector<std::vector<ParticleRecord>> ReadFrames(const std::string& fileName) {
  ParticleRecordReader reader(fileName);
  std::vector<std::vector<ParticleRecord>> frames;
  std::vector<ParticleRecord> frame;
  while (reader.ReadFrame(frame)) frames.push_back(frame);
  return frames;
}

}  // namespace zanth::testing
