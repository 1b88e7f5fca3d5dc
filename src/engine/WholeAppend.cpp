#include "engine/WholeAppend.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zanth {

namespace {

// The lock of the appenders (advisory, on the open file): while it is held no other
// program of ours appends, so that cutting back a failed append cuts only its own bytes.
// A signal while waiting for it (EINTR) is left to the handler's flag: the append goes
// on without the lock, since a record must not be lost for it.
void LockForAppend(int file) {
  while (flock(file, LOCK_EX) != 0 && errno == EINTR) {
  }
}

}  // namespace

int AppendWhole(const std::string& fileName, std::string_view bytes) {
  const int file = open(fileName.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (file < 0) return errno;
  LockForAppend(file);
  int error = 0;
  const ssize_t written = write(file, bytes.data(), bytes.size());
  if (written < 0) {
    error = errno;
  } else if (static_cast<std::size_t>(written) < bytes.size()) {
    // The offset is the end of the part just written. A second write of the rest tells
    // why the first stopped short.
    const off_t end = lseek(file, 0, SEEK_CUR);
    const ssize_t rest = write(file, bytes.data() + written, bytes.size() - written);
    error = rest < 0 ? errno : EIO;
    // Cut back only while the file still ends where this append's bytes end: a program
    // that appends without the lock may have put a record after them.
    const off_t ours = end + (rest > 0 ? rest : 0);
    struct stat info {};
    if (end >= written && fstat(file, &info) == 0 && info.st_size == ours) {
      [[maybe_unused]] const int cut = ftruncate(file, end - written);
    }
  }
  // Closing the descriptor releases the lock.
  if (close(file) != 0 && error == 0) error = errno;
  return error;
}

}  // namespace zanth
