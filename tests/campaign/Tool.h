// One of the program's binaries run to its end in a folder, its stdout and stderr kept.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zanth::testing {

struct ToolResult {
  int status = -1;
  std::string out, err;
};

inline std::string ReadWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline ToolResult RunTool(const std::string& binary, const std::vector<std::string>& arguments,
                          const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  // Single quotes keep every argument whole; a quote inside one is closed and escaped.
  auto quoted = [](const std::string& word) {
    std::string text = "'";
    for (char c : word) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
  };
  std::string command = "cd " + quoted(dir.string()) + " && " + quoted(binary);
  for (const std::string& argument : arguments) command += " " + quoted(argument);
  command += " >tool.out 2>tool.err </dev/null";
  const int raw = std::system(command.c_str());
  ToolResult result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadWhole(dir / "tool.out"),
                    ReadWhole(dir / "tool.err")};
  std::filesystem::remove(dir / "tool.out");
  std::filesystem::remove(dir / "tool.err");
  return result;
}

}  // namespace zanth::testing
