/*
 * Writes a text table through a stdio stream over a descriptor opened by hand, since creation,
 * locking and emptying need system calls. Open or Create comes first, then Empty, then Write for
 * the rows. The first failed write sets failed_, after which Write does nothing and FailureText
 * gives the reason.
 */
#include "results/CsvFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace zanth::results {

namespace {

// A FIFO or a socket would hold up the rows until something reads them (for ever, if
// nothing does).
bool IsWaitingKind(int descriptor) {
  struct stat info {};
  return ::fstat(descriptor, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode));
}

}  // namespace

// Closing the stream also gives up the lock taken in Open.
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
  // O_EXCL lets this open succeed only if the file was missing, so created tells a new file from
  // one that was there.
  int descriptor = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  const bool created = descriptor >= 0;
  // O_NONBLOCK makes opening a FIFO without a reader fail at once instead of hanging.
  if (!created && errno == EEXIST)
    descriptor = ::open(fileName.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0 || (file_ = ::fdopen(descriptor, "w")) == nullptr) {
    error = "Cannot write " + fileName + ": " + std::strerror(errno);
    if (descriptor >= 0) ::close(descriptor);
    if (created) ::unlink(fileName.c_str());
    return false;
  }
  createdUnused_ = created;
  struct stat info {};
  const bool regular = ::fstat(::fileno(file_), &info) == 0 && S_ISREG(info.st_mode);
  const char* refusal = nullptr;
  if (IsWaitingKind(::fileno(file_))) {
    refusal = "a FIFO or socket, not a file";
  } else if (regular && ::flock(::fileno(file_), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    // Two programs writing one table would interleave their rows.
    refusal = "another program is writing it";
  }
  if (refusal != nullptr) {
    error = "Cannot write " + fileName + ": " + refusal;
    std::fclose(file_);
    file_ = nullptr;
    if (created) ::unlink(fileName.c_str());
    createdUnused_ = false;
    return false;
  }
  return true;
}

void CsvFile::Empty() {
  createdUnused_ = false;
  if (file_ == nullptr) return;
  // ftruncate gives EINVAL for a target without a length, such as a terminal, which can still take
  // rows.
  if (::ftruncate(::fileno(file_), 0) != 0 && errno != EINVAL) {
    failed_ = true;
    failure_ = errno;
  }
}

void CsvFile::Write(std::string_view text) {
  if (file_ == nullptr || failed_) return;
  // Cleared so that a short write that sets no errno is not reported with an older error;
  // FailureText turns 0 into EIO.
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
