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
  // Opens the file for writing without emptying it (creating it when missing), so that
  // every output can be checked before any is emptied. False with the reason when it
  // cannot be written. A file created here and never emptied by Empty is removed again
  // when the CsvFile goes: a refusal leaves the folder as it was.
  bool Open(const std::string& fileName, std::string& error);
  // Empties the opened file for its first line.
  void Empty();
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
  bool createdUnused_ = false;  // Open created the file, and Empty has not yet been called
  bool failed_ = false;
  int failure_ = 0;  // the system's error number of the failed write
};

// Appends value as the shortest text that reads back as the same double.
void AppendNumber(std::string& text, double value);
void AppendNumber(std::string& text, long value);

}  // namespace zanth::results
