#pragma once
// Which build of the program this is: the source tree's `git describe` at build time
// ("unknown" outside a git checkout). The release number is ZANTH_VERSION.
#include <string>

namespace zanth {

const char* BuildId();

// "zanth-run 2.0.0 (build 6f04ff8)": what every program's --version prints.
inline std::string VersionLine(const std::string& program) {
  return program + " " + ZANTH_VERSION + " (build " + BuildId() + ")";
}

}  // namespace zanth
