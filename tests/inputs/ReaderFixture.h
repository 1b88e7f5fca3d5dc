// A simulation state with a recording host and a temporary folder for the files a
// reader test writes, and the unreadable inputs every reader must refuse.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "RecordingHost.h"
#include "TempDir.h"
#include "engine/SimulationState.h"

namespace zanth::testing {

struct ReaderFixture {
  ProgramContext program;
  RecordingHost host;
  SimulationState state{program, host};
  TempDir dir;

  // Particle arrays for n target atoms, as the driver obtains them.
  void Allocate(int32_t n) {
    AllocateParticleArrays(state, n);
    AllocateMassAndType(state, n);
  }
  std::vector<std::string> Errors() const { return host.Boxes(HostEvent::Kind::Error); }
  std::vector<std::string> Warnings() const { return host.Boxes(HostEvent::Kind::Warning); }
};

// The copper model with the given lines replaced (1-based line number, new content);
// lines past `count` are left out.
inline std::string CopperModel(std::initializer_list<std::pair<int, std::string>> changes = {},
                               std::size_t count = 18, const char* lineEnd = "\r\n") {
  std::vector<std::string> lines = {
      "0 a01 kind",
      "1.0 a01 scale",
      "0 a11 kind",
      "1.0 a11 scale",
      "0 Morse option",
      "0.34 D",
      "1.36 alpha",
      "2.87 r0",
      "1.2 r1",
      "1.8 r2",
      "0 static lattice",
      "63.546 mass",
      "(free line)",
      "(free line)",
      "(free line)",
      "3.5 surface binding energy",
      "5.0 termination energy",
      "0.007 0.014 0.014",
  };
  for (const auto& [line, content] : changes) lines[line - 1] = content;
  lines.resize(count);
  std::string text;
  for (const std::string& line : lines) text += line + lineEnd;
  return text;
}

// Three copper atoms of a (100) surface, CR LF, named on line 1.
inline const std::string CopperTarget = CrLf({
    "0.0 0.0 0.0 29 63.546 Cu(100) surface",
    "1.805 1.805 0.0 29 63.546",
    "0.0 1.805 -1.805 29 63.546",
});

struct BadInput {
  const char* what;
  std::string path;
};

// Paths that cannot be read as text files: missing, a folder, a path through a plain
// file, binary garbage, devices (one that never ends, one behind a link) and (unless
// running as root, who reads anything) a file without read permission. The garbage
// holds no line end, so it is one line long.
inline std::vector<BadInput> BadInputs(const TempDir& dir) {
  std::error_code exists;  // a second call on the same folder finds the link in place
  std::filesystem::create_symlink("/dev/null", dir.path() / "null.txt", exists);
  std::vector<BadInput> inputs = {
      {"missing", dir / "missing.txt"},
      {"folder",
       (std::filesystem::create_directories(dir.path() / "folder.txt"), dir / "folder.txt")},
      {"through a file", dir.Write("plain.txt", "1\r\n") + "/inner.txt"},
      {"garbage",
       dir.Write("garbage.bin", std::string("\x01\xff\xfe\x7f\x80\xc3\x28\x02zq\x9a", 11))},
      {"endless device", "/dev/zero"},
      {"link to a device", dir / "null.txt"},
  };
  if (geteuid() != 0) {
    const std::string locked = dir.Write("locked.txt", "1 2 3\r\n");
    chmod(locked.c_str(), 0);
    inputs.push_back({"no permission", locked});
  }
  return inputs;
}

}  // namespace zanth::testing
