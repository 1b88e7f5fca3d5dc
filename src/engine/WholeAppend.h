// Appending a record to a text file so that the file only ever holds whole records.
#pragma once

#include <string>
#include <string_view>

namespace zanth {

// Appends bytes with one write to a descriptor opened with O_APPEND, creating the file
// when it is missing: programs appending to the same file at the same time never
// interleave inside the bytes. A write that fails part-way (a full disk, a file-size
// limit) is cut off again, so that the next append does not follow a torn record. The
// appenders hold an advisory lock on the file from write to repair, so that a cut
// never takes another program's record with it.
// Returns 0, or the system's error number when the bytes could not be appended.
int AppendWhole(const std::string& fileName, std::string_view bytes);

}  // namespace zanth
