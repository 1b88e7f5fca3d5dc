#include "ZanthRun.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace zanth::testing {

namespace {

constexpr uid_t Nobody = 65534;
// A child that never comes to a FIFO is a failed test, not a hung suite.
constexpr auto FifoPatience = std::chrono::seconds(120);

std::vector<std::string> LinesWith(const std::string& text, const std::string& wanted) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.find(wanted) != std::string::npos) lines.push_back(line);
  }
  return lines;
}

[[noreturn]] void ChildFails(const char* what) {
  std::perror(what);
  _exit(127);
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void BecomeZanthRun(const ZanthRunOptions& options, char* const* argv,
                                 char* const* envp, int out, int err) {
  if (dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0) ChildFails("dup2");
  if (chdir(options.workDir.c_str()) != 0) ChildFails("chdir");
  if (options.fileSizeLimit >= 0) {
    // An ignored SIGXFSZ survives exec: writes past the limit then fail with EFBIG,
    // exactly as on a full disk, instead of killing the process.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(options.fileSizeLimit),
                       static_cast<rlim_t>(options.fileSizeLimit)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) ChildFails("setrlimit");
  }
  signal(SIGPIPE, SIG_DFL);
  if (options.unprivileged && geteuid() == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0)
      ChildFails("dropping privileges");
  }
  execve(ZANTH_RUN, argv, envp);
  ChildFails("execve " ZANTH_RUN);
}

}  // namespace

std::vector<std::string> ZanthRunResult::OutLinesWith(const std::string& text) const {
  return LinesWith(out, text);
}
std::vector<std::string> ZanthRunResult::ErrLinesWith(const std::string& text) const {
  return LinesWith(err, text);
}

ZanthRunResult RunZanth(const ZanthRunOptions& options) {
  std::vector<std::string> args = {ZANTH_RUN};
  args.insert(args.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The environment is built before fork: the child only calls exec.
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('=') + 1);
    const bool replaced = std::any_of(options.environment.begin(), options.environment.end(),
                                      [&](const std::string& v) { return v.rfind(name, 0) == 0; });
    if (!replaced) environment.push_back(entry);
  }
  environment.insert(environment.end(), options.environment.begin(), options.environment.end());
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  // A FIFO reader that leaves early must not take the test with it.
  signal(SIGPIPE, SIG_IGN);
  int outPipe[2], errPipe[2];
  if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe2 failed");
  int childOut = outPipe[1];
  if (!options.stdoutFile.empty()) {
    childOut = open(options.stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (childOut < 0) throw std::runtime_error("cannot open " + options.stdoutFile.string());
  }
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) BecomeZanthRun(options, argv.data(), envp.data(), childOut, errPipe[1]);
  if (childOut != outPipe[1]) close(childOut);
  close(outPipe[1]);
  close(errPipe[1]);

  std::atomic<bool> childGone{false};
  std::thread helper;
  if (options.alongside) helper = std::thread([&] { options.alongside(child, childGone); });

  ZanthRunResult result;
  std::string pendingLine;
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  int open = 2;
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("poll failed");
    }
    for (pollfd& p : fds) {
      if (p.fd < 0 || p.revents == 0) continue;
      char buffer[4096];
      const ssize_t count = read(p.fd, buffer, sizeof buffer);
      if (count <= 0) {
        close(p.fd);
        p.fd = -1;
        --open;
        continue;
      }
      if (&p == &fds[1]) {
        result.err.append(buffer, static_cast<std::size_t>(count));
        continue;
      }
      result.out.append(buffer, static_cast<std::size_t>(count));
      pendingLine.append(buffer, static_cast<std::size_t>(count));
      for (std::size_t end; (end = pendingLine.find('\n')) != std::string::npos;) {
        if (options.onOutLine) options.onOutLine(child, pendingLine.substr(0, end));
        pendingLine.erase(0, end + 1);
      }
    }
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  childGone = true;
  if (helper.joinable()) helper.join();
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

bool ServeFifoOnce(const std::filesystem::path& path, const std::string& bytes,
                   const std::atomic<bool>& childGone, const std::function<void()>& replace) {
  const auto deadline = std::chrono::steady_clock::now() + FifoPatience;
  int fd;
  // A non-blocking open for writing succeeds only once a reader has the FIFO open.
  while ((fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
    if (errno != ENXIO && errno != EINTR) return false;
    if (childGone || std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // The reader has this FIFO open but no byte of it yet, so it cannot have come to its
  // next open of the path: whatever is put there now is what that open finds. (A
  // reader need not wait for the end of the data: the target reader stops after its
  // last atom.)
  replace();
  bool written = true;
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t count = write(fd, bytes.data() + done, bytes.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      written = false;
      break;
    }
    done += static_cast<std::size_t>(count);
  }
  close(fd);
  return written;
}

void PlaceFifo(const std::filesystem::path& path) {
  const std::filesystem::path fresh = path.string() + ".fifo-next";
  std::filesystem::remove(fresh);
  if (mkfifo(fresh.c_str(), 0644) != 0) throw std::runtime_error("mkfifo failed");
  std::filesystem::rename(fresh, path);
}

void PlaceFile(const std::filesystem::path& path, const std::string& bytes) {
  const std::filesystem::path fresh = path.string() + ".file-next";
  {
    std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::filesystem::permissions(fresh, std::filesystem::perms(0644));
  std::filesystem::rename(fresh, path);
}

}  // namespace zanth::testing
