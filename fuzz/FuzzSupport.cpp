/*
 * Puts fuzz bytes on disk and ends the process when a property or a file operation fails. Both
 * writers end in one function, which replaces an earlier file of the same name, so a long run does
 * not pile up files.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/Constants.h"

namespace zanth::fuzz {

namespace {

std::filesystem::path& ScratchFolder() {
  // Constructed before the exit handler is registered, so it is still alive when that handler
  // runs.
  static std::filesystem::path folder;
  return folder;
}

void RemoveScratchFolder() {
  // With an error code, remove_all reports a file-system failure here instead of throwing during
  // exit.
  std::error_code ignored;
  std::filesystem::remove_all(ScratchFolder(), ignored);
}

const std::filesystem::path& Scratch() {
  std::filesystem::path& folder = ScratchFolder();
  if (folder.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zanth-fuzz-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so it needs a writable string.
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("zanth fuzz: mkdtemp");
      std::abort();
    }
    folder = pattern;
    std::atexit(RemoveScratchFolder);
  }
  return folder;
}

}  // namespace

std::string WriteScratchFile(std::string_view name, std::string_view bytes) {
  const std::filesystem::path file = Scratch() / name;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Tested after close, so a failed flush counts too.
  if (!out) {
    std::fprintf(stderr, "zanth fuzz: cannot write %s\n", file.c_str());
    std::abort();
  }
  return file.string();
}

std::string WriteScratchFile(std::string_view name, const uint8_t* data, std::size_t size) {
  return WriteScratchFile(name, std::string_view(reinterpret_cast<const char*>(data), size));
}

void Fail(const char* file, int line, const char* what) {
  std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, what);
  std::abort();
}

void CheckLogLines(const testing::RecordingHost& host) {
  for (const std::string& line : host.Logs()) {
    FUZZ_CHECK(!line.empty());
    FUZZ_CHECK(line.size() <= constants::LogLineLength);
  }
}

}  // namespace zanth::fuzz
