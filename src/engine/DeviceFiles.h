// Character and block devices (/dev/zero, a disk, a terminal) are no input files: their
// bytes may never end, and a read may wait for ever. The readers refuse them before
// reading, with ENODEV as their error code.
#pragma once

#include <sys/types.h>

#include <string>

namespace zanth {

// True for the file mode (st_mode) of a character or block device.
bool IsDeviceMode(mode_t mode);
// True when the file of this name, links followed, is a character or block device.
bool IsDeviceFile(const std::string& fileName);
// what + " " + fileName + " is a device, not a file", e.g. ".IMP file /dev/zero is ...".
std::string DeviceRefusal(const std::string& what, const std::string& fileName);
// True when the file opens for reading: what every input must do before any output
// is created or emptied. A folder or a device does not; a FIFO or socket is taken as
// opening (a look would take a reader's place at it: a process substitution serves
// one reader).
bool OpensForReading(const std::string& fileName);
// The system's text for a reader's error code; a device's ENODEV reads
// "a device, not a file".
std::string ReadErrorText(int code);

}  // namespace zanth
