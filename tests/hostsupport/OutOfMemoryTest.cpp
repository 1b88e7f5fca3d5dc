// The ending of a program whose memory runs out: one line and status 1, with what was
// already written kept, and every other failure left to end the program as before.
#include "support/OutOfMemory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <thread>

#include "TempDir.h"

namespace zanth {
namespace {

// Nothing can catch what leaves a noexcept function: std::terminate follows at once.
template <typename Exception>
void ThrowPastNoexcept(const Exception& exception) noexcept {
  throw exception;
}

TEST(OutOfMemoryDeathTest, UncaughtBadAllocEndsWithOneLineAndStatusOne) {
  EXPECT_EXIT(
      {
        EndProgramOnOutOfMemory("zanth-test");
        ThrowPastNoexcept(std::bad_alloc());
      },
      ::testing::ExitedWithCode(1), "^zanth-test: out of memory - stopped\n$");
  // From another thread, and as the array form's failure.
  EXPECT_EXIT(
      {
        EndProgramOnOutOfMemory("zanth-test");
        std::thread([] { ThrowPastNoexcept(std::bad_array_new_length()); }).join();
      },
      ::testing::ExitedWithCode(1), "^zanth-test: out of memory - stopped\n$");
}

TEST(OutOfMemoryDeathTest, OutputAlreadyBufferedIsWrittenFirst) {
  testing::TempDir dir;
  const std::string log = dir / "log.txt";
  EXPECT_EXIT(
      {
        EndProgramOnOutOfMemory("zanth-test");
        std::FILE* file = std::fopen(log.c_str(), "w");
        std::fputs(": Run count: 1\n", file);  // still in the buffer
        ThrowPastNoexcept(std::bad_alloc());
      },
      ::testing::ExitedWithCode(1), "out of memory");
  EXPECT_EQ(dir.Read("log.txt"), ": Run count: 1\n");
}

TEST(OutOfMemoryDeathTest, OtherUncaughtExceptionsStillAbort) {
  EXPECT_EXIT(
      {
        EndProgramOnOutOfMemory("zanth-test");
        EndProgramOnOutOfMemory("zanth-test");  // installed twice: no loop of handlers
        ThrowPastNoexcept(std::runtime_error("not memory"));
      },
      ::testing::KilledBySignal(SIGABRT), "");
}

}  // namespace
}  // namespace zanth
