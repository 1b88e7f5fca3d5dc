// A record file under arbitrary bytes, read as zanth-convert reads it: its kind checked
// first, then record by record and frame by frame, each record checked for plausibility.
#include <vector>

#include "FuzzSupport.h"
#include "convert/RecordCheck.h"
#include "engine/ParticleRecordReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string file = zanth::fuzz::WriteScratchFile("records.znt", data, size);
  const std::string why = zanth::convert::WhyNotRecordFile(file);
  (void)why;
  zanth::ParticleRecordReader frames(file);
  std::vector<zanth::ParticleRecord> frame;
  std::size_t records = 0;
  while (frames.ReadFrame(frame)) {
    FUZZ_CHECK(!frame.empty());
    for (const zanth::ParticleRecord& record : frame) {
      (void)zanth::convert::ImplausibleRecord(record);
      ++records;
    }
  }
  // Every record read is 36 bytes of the file.
  FUZZ_CHECK(records * zanth::ParticleRecordSize <= size);
  return 0;
}
