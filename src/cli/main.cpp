// zanth-run: the headless runner. Until the simulation driver is in place it only
// knows its usage.
#include <cstdio>

static const char kUsage[] =
    "usage: zanth-run [--terse] [--raw] PRJ TRG MDL RUN IMP [INI [DYN]]\n"
    "       zanth-run [--terse] [--raw] --batch FILE\n";

int main() {
  std::fputs(kUsage, stdout);
  return 0;
}
