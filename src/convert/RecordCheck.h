// What tells a record file from any other file: a whole number of 36-byte records, and
// in each the values a simulation writes. A text file read as records fails both.
#pragma once

#include <string>

#include "engine/OutputFiles.h"

namespace zanth::convert {

// Why a record cannot have come from a simulation; empty when it can. A simulation
// writes particle indices 0 to 8190, positive finite masses and times from 0 on, both
// finite. Positions and momenta may be anything, infinities and NaN included: a
// trajectory that blows up writes them.
std::string ImplausibleRecord(const ParticleRecord& record);

// Why the regular file cannot be a record file, read through once before anything is
// converted: its size is not a multiple of 36, or a record has values no simulation
// writes ("record N: ..."). Empty when it can be one, or when it is no regular file or
// cannot be read (the conversion then finds that out as it goes).
std::string WhyNotRecordFile(const std::string& fileName);

}  // namespace zanth::convert
