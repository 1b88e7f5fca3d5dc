// Builds the 36 bytes of a particle record by hand (little-endian), so that reader
// tests do not depend on the program's own encoder.
#pragma once

#include <bit>
#include <cstdint>
#include <string>

namespace zanth::testing {

struct RecordFields {
  float X = 0, Y = 0, Z = 0, Px = 0, Py = 0, Pz = 0, Time = 0, Mass = 0;
  uint16_t Index = 0, Run = 0;
};

inline void AppendLittleEndian(std::string& bytes, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline std::string RecordBytes(const RecordFields& r) {
  std::string bytes;
  for (float value : {r.X, r.Y, r.Z, r.Px, r.Py, r.Pz, r.Time, r.Mass}) {
    AppendLittleEndian(bytes, std::bit_cast<uint32_t>(value), 4);
  }
  AppendLittleEndian(bytes, r.Index, 2);
  AppendLittleEndian(bytes, r.Run, 2);
  return bytes;
}

}  // namespace zanth::testing
