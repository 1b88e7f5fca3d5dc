/*
 * Reads a batch list item by item and tests whether the files an item names exist. Open comes
 * first, then either ReadItem with AtEnd tested after it, or ReadAllItems, which does both and
 * closes the reader. The existence tests use no reader and work on an item from elsewhere too.
 */
#include "inputs/BatchFile.h"

#include <filesystem>
#include <system_error>

namespace zanth {

bool FileIsSpecified(const std::string& name) {
  if (name.find('*') != std::string::npos) return false;
  // The system would look only at the part before a NUL byte: such a name names no file.
  if (name.find('\0') != std::string::npos) return false;
  // With an error_code, status reports a failure here instead of throwing, so an unreadable path
  // counts as not specified.
  std::error_code error;
  const auto status = std::filesystem::status(name, error);
  return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

const std::string* FirstUnspecifiedInput(const BatchItem& item) {
  // The pointer returned points into item, so it is valid only while item lives.
  for (const std::string* name :
       {&item.Files.ProjectileFile, &item.Files.ImpactFile, &item.Files.RunFile,
        &item.Files.TargetFile, &item.Files.ModelFile}) {
    if (!FileIsSpecified(*name)) return name;
  }
  return nullptr;
}

bool BatchItemIsRunnable(const BatchItem& item) { return FirstUnspecifiedInput(item) == nullptr; }

bool BatchFileReader::Open(const std::string& fileName) {
  // Clears a status left by an earlier file, so the result below tells of this opening alone.
  reader_.TakeStatus();
  reader_.OpenForReading(fileName);
  return reader_.TakeStatus() == 0;
}

BatchItem BatchFileReader::ReadItem() {
  BatchItem item;
  // This is the order of the lines in the file, not that of the checks: the target is read third
  // but checked fourth.
  for (std::string* line :
       {&item.Label, &item.Files.ProjectileFile, &item.Files.TargetFile, &item.Files.ModelFile,
        &item.Files.RunFile, &item.Files.ImpactFile, &item.Files.InitialConditionsFile,
        &item.Files.DynamicalVariablesFile}) {
    *line = reader_.ReadRestOfLine(MaxFileNameLength);
    reader_.SkipLine();
  }
  return item;
}

bool BatchFileReader::AtEnd() { return reader_.AtEnd(); }

std::vector<BatchItem> BatchFileReader::ReadAllItems() {
  std::vector<BatchItem> items;
  // The end is tested after reading, so an empty file still gives one item, with empty texts.
  do {
    items.push_back(ReadItem());
  } while (!AtEnd());
  Close();
  return items;
}

void BatchFileReader::Close() {
  reader_.CloseInput();
  reader_.TakeStatus();
}

}  // namespace zanth
