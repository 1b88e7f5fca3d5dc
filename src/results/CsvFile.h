// A comma-separated table written row by row, each row reaching the disk as it is
// complete, so that an interrupted run keeps every finished trajectory.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace zanth::results {

class CsvFile {
 public:
  CsvFile() = default;
  ~CsvFile();
  CsvFile(const CsvFile&) = delete;
  CsvFile& operator=(const CsvFile&) = delete;

  // Creates the file anew (an existing one is emptied). False, with the system's reason
  // in error, when it cannot be written.
  bool Create(const std::string& fileName, std::string& error);
  const std::string& FileName() const { return fileName_; }

  // Writes text (whole lines, each ended by "\n") and flushes it.
  void Write(std::string_view text);
  // True once a write has failed; what followed is lost.
  bool Failed() const { return failed_; }
  // "Cannot write NAME: reason" of the failure.
  std::string FailureText() const;

 private:
  std::FILE* file_ = nullptr;
  std::string fileName_;
  bool failed_ = false;
  int failure_ = 0;  // the system's error number of the failed write
};

// Appends value as the shortest text that reads back as the same double.
void AppendNumber(std::string& text, double value);
void AppendNumber(std::string& text, long value);

}  // namespace zanth::results
