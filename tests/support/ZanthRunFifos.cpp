#include "ZanthRunFifos.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace zanth::testing {

namespace {

// A child that never comes to a FIFO is a failed test, not a hung suite.
constexpr auto FifoPatience = std::chrono::seconds(120);

}  // namespace

bool ServeFifoOnce(const std::filesystem::path& path, const std::string& bytes,
                   const std::atomic<bool>& childGone, const std::function<void()>& replace) {
  // A reader that leaves early must not take the test with it: the write fails instead.
  signal(SIGPIPE, SIG_IGN);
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
