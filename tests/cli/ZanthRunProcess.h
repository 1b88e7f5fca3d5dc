// The real zanth-run binary as a child process in a folder of its own, with its
// stdout and stderr captured (stderr optionally on a pseudo-terminal).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zanth::testing {

struct RunResult {
  int status = -1;  // exit status, or -1 when ended by a signal
  int signal = 0;   // the signal that ended it, if any
  std::string out;
  std::string err;
};

class ZanthRunProcess {
 public:
  ZanthRunProcess(const std::vector<std::string>& arguments, const std::filesystem::path& dir,
                  bool stderrOnTerminal = false);
  ~ZanthRunProcess();
  ZanthRunProcess(const ZanthRunProcess&) = delete;
  ZanthRunProcess& operator=(const ZanthRunProcess&) = delete;

  // Reads output until the condition holds for what has arrived so far (true), or
  // until the process has closed both streams (false).
  bool WaitFor(
      const std::function<bool(const std::string& out, const std::string& err)>& condition);
  void Signal(int signal);
  // Reads everything that is left and waits for the end.
  RunResult Finish();

 private:
  bool Pump();  // one poll and read; false when both streams are closed

  pid_t pid_ = -1;
  int outFd_ = -1;
  int errFd_ = -1;
  RunResult result_;
};

// Runs zanth-run to its end.
RunResult RunZanth(const std::vector<std::string>& arguments, const std::filesystem::path& dir);

}  // namespace zanth::testing
