// The batch information file: items of eight lines (label, five input names, two
// output names), each line taken verbatim up to its first 255 bytes.
#pragma once

#include <string>
#include <vector>

#include "engine/SimulationState.h"
#include "inputs/TextFileReader.h"

namespace zanth {

inline constexpr std::size_t MaxFileNameLength = 255;

struct BatchItem {
  std::string Label;
  SimulationFiles Files;
};

// True when the name holds no "*" and a file of that name exists: the only check made
// on input names before a run.
bool FileIsSpecified(const std::string& name);

// The first of the five input names that fails FileIsSpecified, checked in the order
// projectile, impact, run, target, model; nullptr when all pass.
const std::string* FirstUnspecifiedInput(const BatchItem& item);

// True when all five input names of the item pass FileIsSpecified, checked in the order
// projectile, impact, run, target, model.
bool BatchItemIsRunnable(const BatchItem& item);

class BatchFileReader {
 public:
  // False when the file cannot be opened; OpenFailure then says why.
  bool Open(const std::string& fileName);
  const TextFileReader::Failure& OpenFailure() const { return reader_.FirstFailure(); }
  // Reads the next eight lines; lines missing at the end read as empty texts.
  BatchItem ReadItem();
  // Tested after each item: the batch ends when nothing is left to read.
  bool AtEnd();
  void Close();
  // Every item from here to the end of the file, the reader then closed.
  std::vector<BatchItem> ReadAllItems();

 private:
  TextFileReader reader_;
};

}  // namespace zanth
