/*
 * Starts a program with its stdout on a pipe and its stderr on a pipe or pseudo-terminal, and
 * gathers both in result_. Pump does the reading for WaitFor and Finish and marks each ended
 * stream with -1; once both are -1 it returns false, which ends their loops. Finish also clears
 * pid_, so Signal belongs before it.
 */
#include "ZanthRunProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace zanth::testing {

ZanthRunProcess::ZanthRunProcess(const std::vector<std::string>& arguments,
                                 const std::filesystem::path& dir, bool stderrOnTerminal) {
  int out[2];
  int err[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  if (stderrOnTerminal) {
    if (openpty(&err[0], &err[1], nullptr, nullptr, nullptr) != 0) {
      throw std::runtime_error("openpty failed");
    }
  } else if (pipe(err) != 0) {
    throw std::runtime_error("pipe failed");
  }
  std::vector<std::string> words = {ZANTH_RUN_PATH};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of words, so words must not change between here and
  // execv.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    close(out[0]);
    close(out[1]);
    close(err[0]);
    close(err[1]);
    signal(SIGINT, SIG_DFL);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // The parent must drop its copies of the write ends, or read would not report the end after the
  // child exits.
  close(out[1]);
  close(err[1]);
  outFd_ = out[0];
  errFd_ = err[0];
}

ZanthRunProcess::~ZanthRunProcess() {
  // Finish leaves pid_ at -1, and kill(-1) would signal every process the user may signal.
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (outFd_ >= 0) close(outFd_);
  if (errFd_ >= 0) close(errFd_);
}

bool ZanthRunProcess::Pump() {
  pollfd fds[2];
  int count = 0;
  for (int fd : {outFd_, errFd_}) {
    if (fd >= 0) fds[count++] = {fd, POLLIN, 0};
  }
  if (count == 0) return false;
  // An interrupted poll leaves each revents at 0, so nothing is read and the caller tries again.
  if (poll(fds, static_cast<nfds_t>(count), -1) < 0 && errno != EINTR) return false;
  for (int k = 0; k < count; ++k) {
    if (fds[k].revents == 0) continue;
    char buffer[65536];
    const ssize_t n = read(fds[k].fd, buffer, sizeof buffer);
    std::string& text = fds[k].fd == outFd_ ? result_.out : result_.err;
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      // End of a pipe, or EIO from a terminal whose other side has closed.
      int& fd = fds[k].fd == outFd_ ? outFd_ : errFd_;
      close(fd);
      fd = -1;
    }
  }
  return true;
}

bool ZanthRunProcess::WaitFor(
    const std::function<bool(const std::string& out, const std::string& err)>& condition) {
  while (!condition(result_.out, result_.err)) {
    if (!Pump()) return false;
  }
  return true;
}

void ZanthRunProcess::Signal(int signal) { kill(pid_, signal); }

RunResult ZanthRunProcess::Finish() {
  // Reading comes before waitpid because a child blocked on a full pipe could not exit.
  while (Pump()) {
  }
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  if (WIFEXITED(status)) {
    result_.status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result_.signal = WTERMSIG(status);
  }
  return result_;
}

RunResult RunZanth(const std::vector<std::string>& arguments, const std::filesystem::path& dir) {
  return ZanthRunProcess(arguments, dir).Finish();
}

}  // namespace zanth::testing
