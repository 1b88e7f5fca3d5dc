/*
 * Starts a program as a child in surroundings set by the options, collects what it prints and
 * reports how it ended. The constructor prepares words, environment and descriptors, then forks:
 * the child goes through BecomeChild to exec, while the parent keeps the reading ends. WaitFor and
 * Finish both read through Pump, which appends to one shared result, so neither loses output the
 * other has taken. A positive pid_ means a child not yet reaped, and signalling, Finish and the
 * destructor depend on it. childGone_ is set before the alongside thread is joined, so that a
 * thread waiting on it can end.
 */
#include "ZanthRunProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace zanth::testing {

namespace {

// Serves as both the user id and the group id of an unprivileged child.
constexpr uid_t Nobody = 65534;

// The search is a plain substring match, so an empty wanted text returns every line. A carriage
// return before the line end stays in the line.
std::vector<std::string> LinesWith(const std::string& text, const std::string& wanted) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.find(wanted) != std::string::npos) lines.push_back(line);
  }
  return lines;
}

// The environment of the child: the test's own, with the options' entries added or in
// place of those of the same name.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& entries) {
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::size_t equals = entry.find('=');
    const bool replaced =
        equals != std::string::npos &&
        std::any_of(entries.begin(), entries.end(), [&](const std::string& wanted) {
          // The comparison includes the equals sign, so names must match whole: for HOME=/root it
          // covers the five characters of HOME=, which HOME=/tmp replaces and HOMEDIR=/tmp does
          // not.
          return wanted.compare(0, equals + 1, entry, 0, equals + 1) == 0;
        });
    if (!replaced) environment.push_back(entry);
  }
  environment.insert(environment.end(), entries.begin(), entries.end());
  return environment;
}

// The pointers lead into the strings' own buffers, so words must outlive the result and stay
// unchanged while it is in use. The closing null is how execve finds the end.
std::vector<char*> Pointers(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Close-on-exec leaves the program only the copies made by dup2. A write end leaking into another
// child would keep the reader from ever seeing the end of the output.
void Pipe(int ends[2]) {
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
}

// In the child, between fork and exec, only async-signal-safe calls are allowed, so
// the errno is written as digits rather than through strerror.
[[noreturn]] void ChildFails(const char* what) {
  // Saved first, because a later call may change errno.
  int number = errno;
  char text[128];
  std::size_t length = 0;
  // The text stops at 116 of the 128 bytes, which leaves room for ten digits and the newline.
  for (const char* c : {"zanth-run child: ", what, " failed, errno "}) {
    while (*c != '\0' && length < sizeof text - 12) text[length++] = *c++;
  }
  char digits[10];
  int count = 0;
  // Digits come out lowest first and are copied backwards: 13 is stored as 3, 1 and written as 13.
  // The loop runs at least once, so 0 also gives a digit.
  do {
    digits[count++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number > 0 && count < 10);
  while (count > 0) text[length++] = digits[--count];
  text[length++] = '\n';
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text, length);
  // Unlike exit, this runs no static destructors and flushes no stdio buffers, so a failed child
  // neither removes the test's folder of binary copies nor prints the test's buffered output
  // twice.
  _exit(127);
}

// Runs in the child and never returns. The streams are connected first, so that a later failure is
// reported on the stderr the test captures. Privileges go last, just before exec.
[[noreturn]] void BecomeChild(const ZanthRunOptions& options, const char* program,
                              char* const* argv, char* const* envp, int in, int out, int err) {
  if (dup2(in, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0)
    ChildFails("dup2");
  if (chdir(options.workDir.c_str()) != 0) ChildFails("chdir");
  if (options.addressSpaceLimit >= 0) {
    // Soft and hard limit are set alike, so an unprivileged program cannot raise its own limit.
    const rlimit limit{static_cast<rlim_t>(options.addressSpaceLimit),
                       static_cast<rlim_t>(options.addressSpaceLimit)};
    if (setrlimit(RLIMIT_AS, &limit) != 0) ChildFails("setrlimit");
  }
  if (options.fileSizeLimit >= 0) {
    const rlimit limit{static_cast<rlim_t>(options.fileSizeLimit),
                       static_cast<rlim_t>(options.fileSizeLimit)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) ChildFails("setrlimit");
  }
  // The test may ignore these; the child must meet them as a shell would give them.
  for (int number : {SIGPIPE, SIGXFSZ, SIGINT, SIGTERM, SIGHUP}) signal(number, SIG_DFL);
  sigset_t blocked;
  sigemptyset(&blocked);
  // The signal must be blocked before it is raised, or its default action could end the child
  // here. Blocked and pending signals both survive exec, so the program finds it waiting.
  if (options.pendingSignal != 0) sigaddset(&blocked, options.pendingSignal);
  if (sigprocmask(SIG_SETMASK, &blocked, nullptr) != 0) ChildFails("sigprocmask");
  if (options.pendingSignal != 0 && raise(options.pendingSignal) != 0) ChildFails("raise");
  if (options.unprivileged && geteuid() == 0) {
    // The user id changes last: without root's rights, the groups could no longer be changed.
    if (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0)
      ChildFails("dropping privileges");
  }
  execve(program, argv, envp);
  ChildFails("execve");
}

// Copies of binaries where user nobody can run them, made once per test process and
// removed at its end: the build folder may lie under a home folder closed to others.
class ReachableCopies {
 public:
  ~ReachableCopies() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  std::string Of(const std::string& program) {
    namespace fs = std::filesystem;
    const std::lock_guard<std::mutex> lock(mutex_);
    if (folder_.empty()) {
      // mkdtemp replaces the six X characters in place, so pattern then holds the real folder
      // name.
      std::string pattern = (fs::temp_directory_path() / "zanth-bin-XXXXXX").string();
      if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
      folder_ = pattern;
      // mkdtemp makes the folder for its owner alone, so it has to be opened for others to pass
      // through.
      fs::permissions(folder_, fs::perms(0755));
    }
    if (const auto known = copies_.find(program); known != copies_.end()) return known->second;
    // One subfolder per binary keeps its name, which its messages may show.
    const fs::path copy = folder_ / std::to_string(copies_.size()) / fs::path(program).filename();
    fs::create_directory(copy.parent_path());
    fs::permissions(copy.parent_path(), fs::perms(0755));
    fs::copy_file(program, copy);
    fs::permissions(copy, fs::perms(0755));
    // Recorded only once the copy is complete and executable. The first binary goes into subfolder
    // 0, the next into 1.
    return copies_[program] = copy.string();
  }

 private:
  std::mutex mutex_;
  std::filesystem::path folder_;
  std::map<std::string, std::string> copies_;
};

// A copy is needed only when privileges will really be dropped, which takes a suite running as
// root. The static object is made on first need and shared by later runs.
std::string ProgramFor(const ZanthRunOptions& options) {
  const std::string program =
      options.program.empty() ? std::string(ZANTH_RUN_PATH) : options.program.string();
  if (!options.unprivileged || geteuid() != 0) return program;
  static ReachableCopies copies;
  return copies.Of(program);
}

}  // namespace

std::vector<std::string> ZanthRunResult::OutLinesWith(const std::string& text) const {
  return LinesWith(out, text);
}
std::vector<std::string> ZanthRunResult::ErrLinesWith(const std::string& text) const {
  return LinesWith(err, text);
}

ZanthRunProcess::ZanthRunProcess(ZanthRunOptions options) : options_(std::move(options)) {
  // Everything the child needs is built before fork: the child only calls exec.
  std::string program = ProgramFor(options_);
  std::vector<std::string> words = {program};
  if (!options_.shellCommand.empty()) {
    // The word after the command line becomes $0, so the program and its arguments start at $1 and
    // together make up "$@".
    words = {"/bin/bash", "-c", options_.shellCommand, "bash", program};
    program = words.front();
  }
  words.insert(words.end(), options_.args.begin(), options_.args.end());
  // Taken only after the last insertion, which may move the strings and leave earlier pointers
  // dangling.
  const std::vector<char*> argv = Pointers(words);
  std::vector<std::string> environment = ChildEnvironment(options_.environment);
  const std::vector<char*> envp = Pointers(environment);

  const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (in < 0) throw std::runtime_error("cannot open /dev/null");
  // The reading end stays -1 when stdout goes to a file, and Pump passes over it.
  int out[2] = {-1, -1};
  if (options_.stdoutFile.empty()) {
    Pipe(out);
  } else {
    out[1] = open(options_.stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out[1] < 0) throw std::runtime_error("cannot open " + options_.stdoutFile.string());
  }
  int err[2];
  if (options_.stderrOnTerminal) {
    if (openpty(&err[0], &err[1], nullptr, nullptr, nullptr) != 0)
      throw std::runtime_error("openpty failed");
    // openpty takes no close-on-exec flag, so both ends get it afterwards.
    fcntl(err[0], F_SETFD, FD_CLOEXEC);
    fcntl(err[1], F_SETFD, FD_CLOEXEC);
  } else {
    Pipe(err);
  }

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0)
    BecomeChild(options_, program.c_str(), argv.data(), envp.data(), in, out[1], err[1]);
  // The parent must give up its writing ends: while it held one, reading would never reach the end
  // of the stream.
  close(in);
  close(out[1]);
  close(err[1]);
  outFd_ = out[0];
  errFd_ = err[0];
  if (options_.alongside) {
    alongside_ = std::thread([this, child = pid_] { options_.alongside(child, childGone_); });
  }
}

// After Finish, pid_ is -1 and nothing is killed. Otherwise the child is killed and reaped before
// the thread is told and joined, and the descriptors are closed last.
ZanthRunProcess::~ZanthRunProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  childGone_ = true;
  if (alongside_.joinable()) alongside_.join();
  if (outFd_ >= 0) close(outFd_);
  if (errFd_ >= 0) close(errFd_);
}

// A read may end in the middle of a line, so the rest waits for the next one: "ab\ncd" reports ab
// and keeps cd. A last line without a newline reaches the result but not the callback.
void ZanthRunProcess::TakeOut(const char* bytes, std::size_t count) {
  result_.out.append(bytes, count);
  if (!options_.onOutLine) return;
  pendingLine_.append(bytes, count);
  for (std::size_t end; (end = pendingLine_.find('\n')) != std::string::npos;) {
    options_.onOutLine(pid_, pendingLine_.substr(0, end));
    pendingLine_.erase(0, end + 1);
  }
}

bool ZanthRunProcess::Pump() {
  pollfd fds[2];
  nfds_t count = 0;
  for (int fd : {outFd_, errFd_}) {
    if (fd >= 0) fds[count++] = {fd, POLLIN, 0};
  }
  if (count == 0) return false;
  // Waits without a time limit. An interrupted wait counts as progress, so the caller simply calls
  // again.
  if (poll(fds, count, -1) < 0) {
    if (errno == EINTR) return true;
    throw std::runtime_error("poll failed");
  }
  for (nfds_t k = 0; k < count; ++k) {
    if (fds[k].revents == 0) continue;
    const bool isOut = fds[k].fd == outFd_;
    char buffer[65536];
    const ssize_t n = read(fds[k].fd, buffer, sizeof buffer);
    if (n > 0) {
      if (isOut) {
        TakeOut(buffer, static_cast<std::size_t>(n));
      } else {
        result_.err.append(buffer, static_cast<std::size_t>(n));
      }
    } else if (n == 0 || errno != EINTR) {
      // End of a pipe, or EIO from a terminal whose other side has closed.
      int& fd = isOut ? outFd_ : errFd_;
      close(fd);
      // A closed stream is left out of later polls; once both are -1, Pump returns false.
      fd = -1;
    }
  }
  return true;
}

bool ZanthRunProcess::WaitFor(
    const std::function<bool(const std::string& out, const std::string& err)>& condition) {
  // The condition is tried before the first read, so output that has already arrived can satisfy
  // it at once.
  while (!condition(result_.out, result_.err)) {
    if (!Pump()) return false;
  }
  return true;
}

void ZanthRunProcess::Signal(int signal) {
  // kill(-1, ...) would reach every process of the user: only a child still there.
  if (pid_ > 0) kill(pid_, signal);
}

ZanthRunResult ZanthRunProcess::Finish() {
  if (pid_ <= 0) return result_;
  // Output is drained before waiting for the exit, because a child blocked on a full pipe would
  // never get there.
  while (Pump()) {
  }
  int status = 0;
  rusage usage{};
  while (wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  result_.peakMemoryKiB = usage.ru_maxrss;
  // Once reaped, the number may belong to another process, so it is forgotten before anything
  // could signal it. A second Finish then returns the stored result.
  pid_ = -1;
  childGone_ = true;
  if (alongside_.joinable()) alongside_.join();
  if (WIFEXITED(status)) result_.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result_.signal = WTERMSIG(status);
  return result_;
}

ZanthRunResult RunZanth(ZanthRunOptions options) {
  return ZanthRunProcess(std::move(options)).Finish();
}

ZanthRunResult RunZanth(const std::vector<std::string>& args,
                        const std::filesystem::path& workDir) {
  return RunZanth(ZanthRunOptions{.args = args, .workDir = workDir});
}

}  // namespace zanth::testing
