// What ends a program that runs out of memory: a std::bad_alloc that nothing catches
// (a target too large for the machine, a runaway input) ends it with one line on
// stderr, "PROGRAM: out of memory - stopped", and exit status 1, instead of an abort
// with a core dump. Output already buffered is written first, so the log so far stays.
#pragma once

namespace zanth {

// Installs the ending for the whole process (a std::terminate handler); other uncaught
// exceptions end the program as before. Call once, first thing in main.
void EndProgramOnOutOfMemory(const char* programName);

}  // namespace zanth
