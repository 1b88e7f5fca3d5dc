// The real zanth-run binary (or zanth-merge) as a child process in a folder of its own,
// run the way a user's shell would, with stdout and stderr captured. The options can
// make its surroundings hostile or observed: stderr on a pseudo-terminal, a file-size
// limit (a full disk), an address-space limit (too little memory), an unprivileged user
// (so that permission bits hold even when the suite runs as root), stdout to a file, a
// shell command line around it, extra environment entries, a callback per stdout line
// and a thread of the test's own running beside the child.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace zanth::testing {

struct ZanthRunResult {
  int status = -1;         // the exit code; -1 when a signal ended the process
  int signal = 0;          // the signal that ended it, 0 if it exited
  long peakMemoryKiB = 0;  // the child's largest resident set (ru_maxrss)
  std::string out;         // stdout ("" when it went to a file)
  std::string err;
  // Lines of stdout or stderr that contain `text`.
  std::vector<std::string> OutLinesWith(const std::string& text) const;
  std::vector<std::string> ErrLinesWith(const std::string& text) const;
};

struct ZanthRunOptions {
  // Each member has an initializer: g++ 12 warns when a designated initializer leaves
  // out one that has none.
  std::vector<std::string> args{};
  std::filesystem::path workDir{};  // the current directory: STATS.TXT goes there
  std::filesystem::path program{};  // another binary, such as zanth-merge; empty: zanth-run
  // stderr on a pseudo-terminal instead of a pipe: the step counter shows there.
  bool stderrOnTerminal = false;
  // Bytes (ulimit -f), with SIGXFSZ at its default action as a shell leaves it; -1 none.
  long long fileSizeLimit = -1;
  long long addressSpaceLimit = -1;  // bytes (ulimit -v), so that memory runs out; -1 none
  // Run as user nobody when the suite runs as root; workDir must then be open to it. The
  // binary is run from a copy in a folder of its own that nobody can reach, wherever the
  // build lies (a checkout under root's home folder is closed to others).
  bool unprivileged = false;
  // When set, stdout goes to this file (truncated) instead of being captured.
  std::filesystem::path stdoutFile{};
  // When set, bash -c runs this command line, in which "$@" stands for the program and
  // its arguments: a shell's redirections or pipes around it ("exec \"$@\" >&-").
  std::string shellCommand{};
  // NAME=value entries added to the child's environment (or replacing the same NAME).
  std::vector<std::string> environment{};
  // Called for every complete stdout line as it arrives, while the child still runs.
  std::function<void(pid_t child, const std::string& line)> onOutLine{};
  // When not 0, this signal is raised in the child before exec while blocked: the
  // program starts with it pending, as when it arrives in the first instant of start-up.
  int pendingSignal = 0;
  // Runs on a thread of its own while the child runs; `childGone` turns true once the
  // child has ended, so that the thread can give up waiting for it.
  std::function<void(pid_t child, const std::atomic<bool>& childGone)> alongside{};
};

// A started child, read while the test watches it; stdin is /dev/null.
class ZanthRunProcess {
 public:
  explicit ZanthRunProcess(ZanthRunOptions options);
  // A child still running is killed.
  ~ZanthRunProcess();
  ZanthRunProcess(const ZanthRunProcess&) = delete;
  ZanthRunProcess& operator=(const ZanthRunProcess&) = delete;

  // Reads output until the condition holds for what has arrived so far (true), or
  // until the process has closed both streams (false).
  bool WaitFor(
      const std::function<bool(const std::string& out, const std::string& err)>& condition);
  void Signal(int signal);
  // Reads everything that is left, waits for the end and for the `alongside` thread.
  ZanthRunResult Finish();

 private:
  bool Pump();  // one poll and read; false when both streams are closed
  void TakeOut(const char* bytes, std::size_t count);

  ZanthRunOptions options_;
  pid_t pid_ = -1;
  int outFd_ = -1;
  int errFd_ = -1;
  std::string pendingLine_;  // stdout after its last complete line
  std::atomic<bool> childGone_{false};
  std::thread alongside_;
  ZanthRunResult result_;
};

// Runs the child to its end.
ZanthRunResult RunZanth(ZanthRunOptions options);
ZanthRunResult RunZanth(const std::vector<std::string>& args, const std::filesystem::path& workDir);

}  // namespace zanth::testing
