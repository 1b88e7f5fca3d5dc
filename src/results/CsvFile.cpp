#include "results/CsvFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace zanth::results {

namespace {

// A table goes to a regular file, or to /dev/null when it is not wanted: a FIFO or a
// device would hold up or swallow the rows.
bool IsRegularOrNull(int descriptor) {
  struct stat info {
  }, null{};
  if (::fstat(descriptor, &info) != 0) return false;
  if (S_ISREG(info.st_mode)) return true;
  return ::stat("/dev/null", &null) == 0 && S_ISCHR(info.st_mode) && info.st_rdev == null.st_rdev;
}

}  // namespace

CsvFile::~CsvFile() {
  if (file_ != nullptr) std::fclose(file_);
  if (createdUnused_) ::unlink(fileName_.c_str());
}

bool CsvFile::Create(const std::string& fileName, std::string& error) {
  if (!Open(fileName, error)) return false;
  Empty();
  return true;
}

bool CsvFile::Open(const std::string& fileName, std::string& error) {
  fileName_ = fileName;
  int descriptor = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  const bool created = descriptor >= 0;
  if (!created && errno == EEXIST)
    descriptor = ::open(fileName.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0 || (file_ = ::fdopen(descriptor, "w")) == nullptr) {
    error = "Cannot write " + fileName + ": " + std::strerror(errno);
    if (descriptor >= 0) ::close(descriptor);
    if (created) ::unlink(fileName.c_str());
    return false;
  }
  createdUnused_ = created;
  if (!IsRegularOrNull(::fileno(file_))) {
    error = "Cannot write " + fileName + ": not a regular file";
    std::fclose(file_);
    file_ = nullptr;
    return false;
  }
  return true;
}

void CsvFile::Empty() {
  createdUnused_ = false;
  if (file_ == nullptr) return;
  if (::ftruncate(::fileno(file_), 0) != 0 && errno != EINVAL) {
    failed_ = true;
    failure_ = errno;
  }
}

void CsvFile::Write(std::string_view text) {
  if (file_ == nullptr || failed_) return;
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
