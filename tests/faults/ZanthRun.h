// Runs the real zanth-run binary as a child process, the way a user's shell would,
// with the means to make its environment hostile: a file-size limit (a full disk), an
// unprivileged user (so that permission bits hold even when the suite runs as root),
// and input files served through FIFOs so that a test can change or delete them at an
// exact point of the run.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zanth::testing {

struct ZanthRunResult {
  int exitStatus = -1;  // the exit code; -1 when a signal ended the process
  int signal = 0;       // the signal that ended it, 0 if it exited
  std::string out, err;
  // Lines of stdout or stderr that contain `text`.
  std::vector<std::string> OutLinesWith(const std::string& text) const;
  std::vector<std::string> ErrLinesWith(const std::string& text) const;
};

struct ZanthRunOptions {
  std::vector<std::string> args;
  std::filesystem::path workDir;  // the current directory: STATS.TXT goes there
  long long fileSizeLimit = -1;   // bytes (ulimit -f), with SIGXFSZ ignored; -1 none
  // Run as user nobody when the suite runs as root; workDir must then be open to it.
  bool unprivileged = false;
  // When set, stdout goes to this file (truncated) instead of being captured.
  std::filesystem::path stdoutFile;
  // NAME=value entries added to the child's environment (or replacing the same NAME).
  std::vector<std::string> environment;
  // Called for every complete stdout line while the child runs.
  std::function<void(pid_t child, const std::string& line)> onOutLine;
  // Runs on a thread of its own while the child runs; `childGone` turns true once the
  // child has ended, so that the thread can give up waiting for it.
  std::function<void(pid_t child, const std::atomic<bool>& childGone)> alongside;
};

ZanthRunResult RunZanth(const ZanthRunOptions& options);

// Serves one open of the FIFO at `path` with `bytes`. Once the reader has opened it,
// and before it has any of the data, `replace` runs: it may put a fresh FIFO, a
// regular file or nothing in the FIFO's place, and the reader's next open of the path
// meets that. False when the child ended before it opened the FIFO.
bool ServeFifoOnce(const std::filesystem::path& path, const std::string& bytes,
                   const std::atomic<bool>& childGone, const std::function<void()>& replace);

// Makes a FIFO at `path`, atomically replacing whatever is there.
void PlaceFifo(const std::filesystem::path& path);
// Writes a regular file at `path`, atomically replacing whatever is there.
void PlaceFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace zanth::testing
