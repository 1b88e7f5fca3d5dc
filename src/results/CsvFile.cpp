/*
 * Writes text to a file with a flush after every write and keeps the first failure until the
 * caller asks for it, so writers need not test each row. The number helpers append to a string
 * without regard to the locale.
 */
#include "results/CsvFile.h"

#include <cerrno>
#include <charconv>
#include <cstring>

namespace zanth::results {

CsvFile::~CsvFile() {
  if (file_ != nullptr) std::fclose(file_);
}

bool CsvFile::Create(const std::string& fileName, std::string& error) {
  fileName_ = fileName;
  file_ = std::fopen(fileName.c_str(), "w");
  if (file_ == nullptr) {
    error = "Cannot write " + fileName + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

void CsvFile::Write(std::string_view text) {
  if (file_ == nullptr || failed_) return;
  // Cleared first, so that a stale error number is not reported; FailureText falls back to EIO if
  // none was set.
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
    failed_ = true;
    failure_ = errno;
  }
}

std::string CsvFile::FailureText() const {
  return "Cannot write " + fileName_ + ": " + std::strerror(failure_ != 0 ? failure_ : EIO);
}

void AppendNumber(std::string& text, double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value + 0.0);  // no -0
  text.append(buffer, result.ptr);
}

void AppendNumber(std::string& text, long value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  text.append(buffer, result.ptr);
}

}  // namespace zanth::results
