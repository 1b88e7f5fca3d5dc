// What zanth-run, zanth-merge and zanth-convert do first, before they open any file.
#pragma once

namespace zanth {

// Opens /dev/null on each of descriptors 0-2 that is closed: otherwise the next file
// opened takes the lowest free descriptor, and a log line or message for stdout or
// stderr would land inside it. Ignores SIGPIPE and SIGXFSZ: a reader that has gone
// (`| head -1`) or a file-size limit then fails the write, which the program reports
// as lost output, instead of ending the process without a word.
void GuardStartUp();

}  // namespace zanth
