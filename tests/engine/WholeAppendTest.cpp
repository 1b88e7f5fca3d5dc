// AppendWhole with two programs appending to one file while the appends of one of them
// fail part-way (a file-size limit): the repair of a failed append cuts only its own
// bytes, so that the other program's records stay whole, every one of them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "TempDir.h"
#include "engine/WholeAppend.h"

namespace zanth {
namespace {

constexpr std::size_t SizeLimit = 256 * 1024;  // bytes the failing appender may write
constexpr int Rounds = 20;

// A record of the program that never fails: its number, padding, and the number again.
std::string SmallRecord(int k) {
  const std::string number = std::to_string(k);
  return "<" + number + std::string(60, '.') + number + ">\n";
}

// Runs `append` in a child process until it returns false; returns the child's pid.
template <typename Append>
pid_t InChild(Append append) {
  const pid_t pid = fork();
  if (pid == 0) {
    while (append()) {
    }
    _exit(0);
  }
  return pid;
}

TEST(WholeAppend, AFailedAppendNeverCutsAnotherProgramsRecord) {
  testing::TempDir dir;
  const std::string file = dir / "STATS.TXT";
  const std::string large(8 * 1024, 'L');
  for (int round = 0; round < Rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ::unlink(file.c_str());
    // The failing one: below the limit its appends go whole, across it they are cut
    // back, beyond it they fail outright; it stops once the other has gone past.
    const pid_t failing = InChild([&] {
      static bool limited = [] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{SizeLimit, SizeLimit};
        return setrlimit(RLIMIT_FSIZE, &limit) == 0;
      }();
      if (!limited) return false;
      AppendWhole(file, large);
      struct stat info {};
      return ::stat(file.c_str(), &info) == 0 && info.st_size < off_t{2 * SizeLimit};
    });
    int k = 0;
    const pid_t other = InChild([&] {
      EXPECT_EQ(AppendWhole(file, SmallRecord(k++)), 0);
      return k < 8000;
    });
    int status = 0;
    ASSERT_EQ(waitpid(other, &status, 0), other);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(waitpid(failing, &status, 0), failing);
    ASSERT_TRUE(WIFEXITED(status));

    // The file is a sequence of whole records of both: each small one once, in order.
    const std::string text = dir.Read("STATS.TXT");
    int next = 0;
    std::size_t at = 0;
    while (at < text.size()) {
      if (text.compare(at, large.size(), large) == 0) {
        at += large.size();
        continue;
      }
      const std::string expected = SmallRecord(next);
      ASSERT_EQ(text.compare(at, expected.size(), expected), 0)
          << "no whole record at byte " << at << ": " << text.substr(at, 80);
      at += expected.size();
      ++next;
    }
    EXPECT_EQ(next, 8000);
  }
}

}  // namespace
}  // namespace zanth
