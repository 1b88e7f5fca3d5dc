// The initial-conditions and dynamical-variables files: headerless sequences of
// 36-byte little-endian ParticleRecords.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/SimulationState.h"

namespace zanth {

// Offsets: 0 x, 4 y, 8 z (m); 12 px, 16 py, 20 pz (kg m/s); 24 time (s); 28 mass (kg),
// all IEEE single; 32 particle index, 34 run number, unsigned 16-bit.
struct ParticleRecord {
  float X, Y, Z, Px, Py, Pz, Time, Mass;
  uint16_t Index, Run;
};
inline constexpr std::size_t ParticleRecordSize = 36;

// Encodes a record as its 36 bytes, little-endian, whatever the host's byte order.
std::array<unsigned char, ParticleRecordSize> EncodeParticleRecord(const ParticleRecord& record);

// Sets the identity of the file that the name reaches now, when it is a regular file:
// a simulation notes its outputs as they were checked, before its first write.
void NoteExistingFile(const std::string& fileName, FileIdentity& identity);

// A record file open for one frame (or the initial state) and closed right after; with
// an identity, the simulation's kept file, placed for the frame and flushed after it.
class ParticleRecordFile {
 public:
  enum class Mode { Truncate, Append };
  // With an identity, the name must reach the file noted at the simulation's start (or
  // at its first open, which keeps it open and locked), and only then is it emptied
  // (Truncate) or appended to.
  ParticleRecordFile(const std::string& fileName, Mode mode, FileIdentity* identity = nullptr);
  ~ParticleRecordFile();
  ParticleRecordFile(const ParticleRecordFile&) = delete;
  ParticleRecordFile& operator=(const ParticleRecordFile&) = delete;

  void Append(const ParticleRecord& record);
  // The records appended since the file was opened, lost ones included.
  int64_t Appended() const { return appended_; }
  // Closes the file; false when opening, writing or closing failed at any point.
  bool Close();
  // The system's error number of the first failure; 0 when none or not known.
  int Error() const { return error_; }

 private:
  void Fail();
  void OpenKept(const std::string& fileName, FileIdentity& identity);

  std::FILE* file_ = nullptr;
  bool kept_ = false;  // file_ belongs to the identity: flushed, not closed
  bool failed_ = false;
  int error_ = 0;
  int64_t appended_ = 0;
};

// The six writers, by output selection code.
bool WriteAllParticles(ParticleRecordFile& file, int32_t i, uint16_t run, double x, double y,
                       double z, double px, double py, double pz, double time, double mass);
bool WriteProjectileOnly(ParticleRecordFile& file, int32_t i, uint16_t run, double x, double y,
                         double z, double px, double py, double pz, double time, double mass);
bool WriteAboveOneEV(ParticleRecordFile& file, int32_t i, uint16_t run, double x, double y,
                     double z, double px, double py, double pz, double time, double mass);
bool WriteAboveHundredEV(ParticleRecordFile& file, int32_t i, uint16_t run, double x, double y,
                         double z, double px, double py, double pz, double time, double mass);
bool WriteEmitted(ParticleRecordFile& file, int32_t i, uint16_t run, double x, double y, double z,
                  double px, double py, double pz, double time, double mass);
bool WriteEmittedNearNormal(ParticleRecordFile& file, int32_t i, uint16_t run, double x, double y,
                            double z, double px, double py, double pz, double time, double mass);

// The writer of an output selection code 0..5; nullptr for any other code.
OutputWriter OutputWriterFor(uint16_t code);

}  // namespace zanth
