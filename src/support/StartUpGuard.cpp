#include "support/StartUpGuard.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace zanth {

namespace {

void Ignore(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

}  // namespace

void GuardStartUp() {
  // In order, so that open, which takes the lowest free descriptor, fills exactly the
  // closed one.
  for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) open("/dev/null", O_RDWR);
  }
  Ignore(SIGPIPE);
  Ignore(SIGXFSZ);
}

}  // namespace zanth
