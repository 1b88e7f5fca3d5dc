#include "engine/WholeAppend.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace zanth {

int AppendWhole(const std::string& fileName, std::string_view bytes) {
  const int file = open(fileName.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (file < 0) return errno;
  int error = 0;
  const ssize_t written = write(file, bytes.data(), bytes.size());
  if (written < 0) {
    error = errno;
  } else if (static_cast<std::size_t>(written) < bytes.size()) {
    // The offset is the end of the part just written, wherever other appenders put
    // theirs. A second write of the rest tells why the first stopped short.
    const off_t end = lseek(file, 0, SEEK_CUR);
    const ssize_t rest = write(file, bytes.data() + written, bytes.size() - written);
    error = rest < 0 ? errno : EIO;
    if (end >= written) {
      [[maybe_unused]] const int cut = ftruncate(file, end - written);
    }
  }
  if (close(file) != 0 && error == 0) error = errno;
  return error;
}

}  // namespace zanth
