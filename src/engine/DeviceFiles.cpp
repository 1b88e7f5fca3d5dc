/*
 * Judges a path by the mode that stat reports, links followed, and opens it only when it is a
 * regular file.
 */
#include "engine/DeviceFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zanth {

bool IsDeviceMode(mode_t mode) { return S_ISCHR(mode) || S_ISBLK(mode); }

bool IsDeviceFile(const std::string& fileName) {
  struct stat info {};
  // c_str() stops at the first NUL, so a name holding one would be looked up as a shorter,
  // different path.
  return fileName.find('\0') == std::string::npos && ::stat(fileName.c_str(), &info) == 0 &&
         IsDeviceMode(info.st_mode);
}

std::string DeviceRefusal(const std::string& what, const std::string& fileName) {
  return what + " " + fileName + " is a device, not a file";
}

bool OpensForReading(const std::string& fileName) {
  struct stat info {};
  if (fileName.find('\0') != std::string::npos || ::stat(fileName.c_str(), &info) != 0)
    return false;
  if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) return true;
  if (!S_ISREG(info.st_mode)) return false;
  // The mode does not settle whether this process may read the file; a trial open does, and its
  // descriptor is closed at once.
  const int descriptor = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  ::close(descriptor);
  return true;
}

std::string ReadErrorText(int code) {
  // open() itself gives ENODEV only for a device file without its device.
  if (code == ENODEV) return "a device, not a file";
  return std::strerror(code);
}

}  // namespace zanth
