// Input files served to a running zanth-run through FIFOs, so that a test can change
// or delete them at an exact point of the run (between two opens of the same file).
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>

namespace zanth::testing {

// Serves one open of the FIFO at `path` with `bytes`. Once the reader has opened it,
// and before it has any of the data, `replace` runs: it may put a fresh FIFO, a
// regular file or nothing in the FIFO's place, and the reader's next open of the path
// meets that. False when the child ended before it opened the FIFO, or closed it
// before the bytes could be written.
bool ServeFifoOnce(const std::filesystem::path& path, const std::string& bytes,
                   const std::atomic<bool>& childGone, const std::function<void()>& replace);

// Makes a FIFO at `path`, atomically replacing whatever is there.
void PlaceFifo(const std::filesystem::path& path);
// Writes a regular file at `path`, atomically replacing whatever is there.
void PlaceFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace zanth::testing
