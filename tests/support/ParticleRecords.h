// Decoding the output data files as a user's own program would: 36-byte little-endian
// records, frames told apart by a change of time or run number, or by the particle
// index starting again (a final frame can repeat the last periodic one).
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace zanth::testing {

struct DecodedRecord {
  float X, Y, Z, Px, Py, Pz, Time, Mass;
  uint16_t Index, Run;
};

inline std::vector<DecodedRecord> DecodeRecords(const std::string& bytes) {
  std::vector<DecodedRecord> records;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto word = [](const unsigned char* b) {
    return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
  };
  for (std::size_t at = 0; at + 36 <= bytes.size(); at += 36) {
    DecodedRecord r{};
    float* reals[] = {&r.X, &r.Y, &r.Z, &r.Px, &r.Py, &r.Pz, &r.Time, &r.Mass};
    for (int k = 0; k < 8; ++k) *reals[k] = std::bit_cast<float>(word(p + at + 4 * k));
    r.Index = static_cast<uint16_t>(p[at + 32] | p[at + 33] << 8);
    r.Run = static_cast<uint16_t>(p[at + 34] | p[at + 35] << 8);
    records.push_back(r);
  }
  return records;
}

inline std::vector<std::vector<DecodedRecord>> SplitFrames(const std::vector<DecodedRecord>& records) {
  std::vector<std::vector<DecodedRecord>> frames;
  for (const DecodedRecord& r : records) {
    if (frames.empty() || frames.back().back().Time != r.Time ||
        frames.back().back().Run != r.Run || frames.back().back().Index >= r.Index) {
      frames.emplace_back();
    }
    frames.back().push_back(r);
  }
  return frames;
}

}  // namespace zanth::testing
