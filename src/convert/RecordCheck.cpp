/*
 * Judges record files by plain limits on their contents, returning a reason as text or an empty
 * string for no objection. The whole-file check looks at the size first, then puts each record
 * through the single-record check until one fails. The single-record check also stands alone, for
 * data that can be read only once.
 */
#include "convert/RecordCheck.h"

#include <cmath>
#include <cstdio>

#include <sys/stat.h>

#include "engine/Constants.h"
#include "engine/ParticleRecordReader.h"

namespace zanth::convert {

namespace {

std::string Shown(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

}  // namespace

std::string ImplausibleRecord(const ParticleRecord& record) {
  if (record.Index > constants::MaxTargetAtoms) {
    return "particle index " + std::to_string(record.Index) + " (a simulation has at most " +
           std::to_string(constants::MaxTargetAtoms) + " target atoms)";
  }
  // The finite test is needed beside the sign test, because infinity is greater than 0.
  if (!(std::isfinite(record.Mass) && record.Mass > 0)) {
    return "mass " + Shown(record.Mass) + " kg (a mass is positive)";
  }
  if (!(std::isfinite(record.Time) && record.Time >= 0)) {
    return "time " + Shown(record.Time) + " s (a time counts from 0)";
  }
  return {};
}

std::string WhyNotRecordFile(const std::string& fileName) {
  struct stat info {};
  // A pipe leaves here unread, so its bytes remain for the conversion.
  if (::stat(fileName.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  const auto size = static_cast<unsigned long long>(info.st_size);
  // 100 bytes would be two records and 28 bytes over, refused without reading any.
  if (size % ParticleRecordSize != 0) {
    return "its size, " + std::to_string(size) + " bytes, is not a multiple of the " +
           std::to_string(ParticleRecordSize) + " bytes of a record";
  }
  ParticleRecordReader reader(fileName);
  ParticleRecord record;
  for (unsigned long long number = 1; reader.ReadRecord(record); ++number) {
    if (std::string why = ImplausibleRecord(record); !why.empty()) {
      return "record " + std::to_string(number) + " has " + why;
    }
  }
  return {};
}

}  // namespace zanth::convert
