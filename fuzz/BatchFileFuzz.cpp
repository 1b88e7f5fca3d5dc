// The batch information file under arbitrary bytes, read item by item as a batch run
// reads it, with the input-file check of every item.
#include <string>

#include "FuzzSupport.h"
#include "inputs/BatchFile.h"

namespace {

void CheckLine(const std::string& line) {
  FUZZ_CHECK(line.size() <= zanth::MaxFileNameLength);
  FUZZ_CHECK(line.find('\r') == std::string::npos);
  FUZZ_CHECK(line.find(static_cast<char>(zanth::TextFileReader::EndMark)) == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  zanth::BatchFileReader batch;
  FUZZ_CHECK(batch.Open(zanth::fuzz::WriteScratchFile("input.bat", data, size)));
  std::size_t items = 0;
  do {
    // Every item takes at least one byte unless the file has ended.
    FUZZ_CHECK(++items <= size + 1);
    const zanth::BatchItem item = batch.ReadItem();
    for (const std::string* line :
         {&item.Label, &item.Files.ProjectileFile, &item.Files.TargetFile, &item.Files.ModelFile,
          &item.Files.RunFile, &item.Files.ImpactFile, &item.Files.InitialConditionsFile,
          &item.Files.DynamicalVariablesFile}) {
      CheckLine(*line);
    }
    zanth::BatchItemIsRunnable(item);
  } while (!batch.AtEnd());
  batch.Close();
  return 0;
}
