#include "support/OutOfMemory.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

namespace zanth {

namespace {

constexpr int OutOfMemoryExitStatus = 1;

// Composed at installation: with the memory gone, the ending must not need any.
char gMessage[256];
std::size_t gMessageLength = 0;
std::terminate_handler gPreviousHandler = nullptr;

bool IsOutOfMemory(const std::exception_ptr& exception) {
  try {
    std::rethrow_exception(exception);
  } catch (const std::bad_alloc&) {
    return true;
  } catch (...) {
    return false;
  }
}

[[noreturn]] void OnTerminate() {
  // Inside std::terminate the exception that led there counts as caught.
  const std::exception_ptr exception = std::current_exception();
  if (exception && IsOutOfMemory(exception)) {
    std::fflush(nullptr);
    for (std::size_t written = 0; written < gMessageLength;) {
      const ssize_t n = ::write(STDERR_FILENO, gMessage + written, gMessageLength - written);
      if (n <= 0) break;
      written += static_cast<std::size_t>(n);
    }
    // Static destructors and atexit handlers are left out: the state they would tidy
    // may be half built.
    ::_exit(OutOfMemoryExitStatus);
  }
  if (gPreviousHandler != nullptr) gPreviousHandler();
  std::abort();
}

}  // namespace

void EndProgramOnOutOfMemory(const char* programName) {
  const int length =
      std::snprintf(gMessage, sizeof gMessage, "%s: out of memory - stopped\n", programName);
  gMessageLength = length < 0 ? 0 : std::min<std::size_t>(length, sizeof gMessage - 1);
  const std::terminate_handler previous = std::set_terminate(OnTerminate);
  if (previous != OnTerminate) gPreviousHandler = previous;
}

}  // namespace zanth
