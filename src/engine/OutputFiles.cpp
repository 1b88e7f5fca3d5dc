#include "engine/OutputFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cmath>

#include "engine/Constants.h"

namespace zanth {

namespace {

void PutLittleEndian(unsigned char* out, uint32_t value, int bytes) {
  for (int b = 0; b < bytes; ++b) out[b] = static_cast<unsigned char>(value >> (8 * b));
}

// Appends the record of particle i; positions in m, momenta in kg m/s, time in s,
// mass in kg, each rounded to the nearest float.
void PutRecord(ParticleRecordFile& file, int32_t i, uint16_t run, double x, double y, double z,
               double px, double py, double pz, double time, double mass) {
  ParticleRecord record{};
  record.X = static_cast<float>(x);
  record.Y = static_cast<float>(y);
  record.Z = static_cast<float>(z);
  record.Px = static_cast<float>(px);
  record.Py = static_cast<float>(py);
  record.Pz = static_cast<float>(pz);
  record.Time = static_cast<float>(time);
  record.Mass = static_cast<float>(mass);
  record.Index = static_cast<uint16_t>(i);
  record.Run = run;
  file.Append(record);
}

// Squared momentum (kg² m²/s²) against 2 · mass · threshold energy (J).
bool KineticEnergyAbove(double px, double py, double pz, double mass, double joules) {
  return px * px + py * py + pz * pz > 2 * mass * joules;
}

// Above the plane z = 0 (m) and moving away from the surface.
bool LeavingSurface(double z, double pz) { return z > constants::EmittedRecordHeight && pz > 0; }

}  // namespace

void NoteExistingFile(const std::string& fileName, FileIdentity& identity) {
  struct stat info {};
  if (::stat(fileName.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  identity.Known = true;
  identity.Device = info.st_dev;
  identity.Inode = info.st_ino;
}

FileIdentity::~FileIdentity() {
  if (Kept != nullptr) std::fclose(Kept);
}

std::array<unsigned char, ParticleRecordSize> EncodeParticleRecord(const ParticleRecord& record) {
  std::array<unsigned char, ParticleRecordSize> bytes{};
  const float reals[] = {record.X,  record.Y,  record.Z,    record.Px,
                         record.Py, record.Pz, record.Time, record.Mass};
  unsigned char* out = bytes.data();
  for (float real : reals) {
    PutLittleEndian(out, std::bit_cast<uint32_t>(real), 4);
    out += 4;
  }
  PutLittleEndian(out, record.Index, 2);
  PutLittleEndian(out + 2, record.Run, 2);
  return bytes;
}

// Append opens at the end without truncating and creates a missing file. Bytes of
// a partial record at the end are kept: the new records go after them.
ParticleRecordFile::ParticleRecordFile(const std::string& fileName, Mode mode,
                                       FileIdentity* identity) {
  if (identity == nullptr) {
    file_ = std::fopen(fileName.c_str(), mode == Mode::Truncate ? "wb" : "ab");
    if (file_ == nullptr) Fail();
    return;
  }
  if (identity->Kept == nullptr) {
    OpenKept(fileName, *identity);
    if (failed_) return;
  } else {
    // The name must still reach the kept file: a replaced one is never followed.
    struct stat info {};
    if (::stat(fileName.c_str(), &info) != 0 || info.st_dev != identity->Device ||
        info.st_ino != identity->Inode) {
      errno = ESTALE;
      Fail();
      return;
    }
  }
  file_ = identity->Kept;
  kept_ = true;
  const int descriptor = ::fileno(file_);
  const bool placed = mode == Mode::Truncate
                          ? std::fflush(file_) == 0 &&
                                (::ftruncate(descriptor, 0) == 0 || errno == EINVAL) &&
                                std::fseek(file_, 0, SEEK_SET) == 0
                          : std::fseek(file_, 0, SEEK_END) == 0 || errno == ESPIPE;
  if (!placed) Fail();
}

// Opened without emptying it, so that a file found replaced or locked keeps its bytes.
void ParticleRecordFile::OpenKept(const std::string& fileName, FileIdentity& identity) {
  const int descriptor = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  struct stat info {};
  int refusal = 0;
  if (descriptor < 0 || ::fstat(descriptor, &info) != 0) {
    refusal = errno;
  } else if (identity.Known && (info.st_dev != identity.Device || info.st_ino != identity.Inode)) {
    refusal = ESTALE;
  } else if (S_ISREG(info.st_mode) && ::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    // Two programs writing one record file would interleave their frames.
    refusal = errno == EWOULDBLOCK ? EBUSY : errno;
  } else if ((identity.Kept = ::fdopen(descriptor, "wb")) == nullptr) {
    refusal = errno;
  }
  if (refusal != 0) {
    if (descriptor >= 0) ::close(descriptor);
    errno = refusal;
    Fail();
    return;
  }
  identity.Known = true;
  identity.Device = info.st_dev;
  identity.Inode = info.st_ino;
}

ParticleRecordFile::~ParticleRecordFile() {
  if (file_ != nullptr && !kept_) std::fclose(file_);
}

void ParticleRecordFile::Append(const ParticleRecord& record) {
  ++appended_;
  if (file_ == nullptr) return;
  const auto bytes = EncodeParticleRecord(record);
  if (std::fwrite(bytes.data(), bytes.size(), 1, file_) != 1) Fail();
}

bool ParticleRecordFile::Close() {
  if (file_ != nullptr) {
    // fclose (fflush for a kept file) writes the buffer out: a full disk shows here.
    if (kept_) {
      if (std::fflush(file_) != 0 || std::ferror(file_) != 0) Fail();
      std::clearerr(file_);
    } else if (std::fclose(file_) != 0) {
      Fail();
    }
    file_ = nullptr;
  }
  return !failed_;
}

void ParticleRecordFile::Fail() {
  if (!failed_) error_ = errno;
  failed_ = true;
}

bool WriteAllParticles(ParticleRecordFile& file, int32_t i, uint16_t run, double x, double y,
                       double z, double px, double py, double pz, double time, double mass) {
  PutRecord(file, i, run, x, y, z, px, py, pz, time, mass);
  return true;
}

bool WriteProjectileOnly(ParticleRecordFile& file, int32_t i, uint16_t run, double x, double y,
                         double z, double px, double py, double pz, double time, double mass) {
  if (i == 0) PutRecord(file, i, run, x, y, z, px, py, pz, time, mass);
  return false;
}

bool WriteAboveOneEV(ParticleRecordFile& file, int32_t i, uint16_t run, double x, double y,
                     double z, double px, double py, double pz, double time, double mass) {
  if (KineticEnergyAbove(px, py, pz, mass, constants::OutputJoulesPerEV)) {
    PutRecord(file, i, run, x, y, z, px, py, pz, time, mass);
  }
  return true;
}

bool WriteAboveHundredEV(ParticleRecordFile& file, int32_t i, uint16_t run, double x, double y,
                         double z, double px, double py, double pz, double time, double mass) {
  if (KineticEnergyAbove(px, py, pz, mass, constants::OutputJoulesPerHundredEV)) {
    PutRecord(file, i, run, x, y, z, px, py, pz, time, mass);
  }
  return true;
}

bool WriteEmitted(ParticleRecordFile& file, int32_t i, uint16_t run, double x, double y, double z,
                  double px, double py, double pz, double time, double mass) {
  if (LeavingSurface(z, pz)) PutRecord(file, i, run, x, y, z, px, py, pz, time, mass);
  return true;
}

bool WriteEmittedNearNormal(ParticleRecordFile& file, int32_t i, uint16_t run, double x, double y,
                            double z, double px, double py, double pz, double time, double mass) {
  // pz > 0 is tested first, so the ratio never divides by zero.
  if (LeavingSurface(z, pz) && std::sqrt(px * px + py * py) / pz < constants::TanFiveDegrees) {
    PutRecord(file, i, run, x, y, z, px, py, pz, time, mass);
  }
  return true;
}

OutputWriter OutputWriterFor(uint16_t code) {
  static constexpr OutputWriter Writers[] = {WriteAllParticles, WriteProjectileOnly,
                                             WriteAboveOneEV,   WriteAboveHundredEV,
                                             WriteEmitted,      WriteEmittedNearNormal};
  return code < std::size(Writers) ? Writers[code] : nullptr;
}

}  // namespace zanth
