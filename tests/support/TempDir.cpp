/*
 * Gives tests a real folder to work in: it is created under the system's temporary directory,
 * filled and read by relative names, and deleted with all its contents when the object goes. Files
 * takes its snapshot through the same ReadFile that Read uses. ScopedCurrentDir needs its target
 * to exist already and goes back to the earlier directory in its destructor.
 */
#include "TempDir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace zanth::testing {

TempDir::TempDir() {
  // mkdtemp overwrites the X's in place, so it needs a writable buffer, and path_ is taken from it
  // only afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "zanth-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Tests may leave read-only files or folders behind; make them removable first.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    // The bits are added before increment, the step that descends into a folder: one closed to its
    // owner could not be entered otherwise.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(std::string_view name, std::string_view bytes) const {
  const std::filesystem::path file = path_ / name;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file.string();
}

std::string TempDir::Read(std::string_view name) const { return ReadFile(path_ / name); }

std::map<std::string, std::string> TempDir::Files() const {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_)) {
    if (entry.is_regular_file()) {
      files[std::filesystem::relative(entry.path(), path_).string()] = ReadFile(entry.path());
    }
  }
  return files;
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened yields the end iterator at once, hence the empty string.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

static std::string Join(std::initializer_list<std::string_view> lines, std::string_view end) {
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    // The last line gets its end too: "a" and "b" with LF become "a\nb\n".
    text += end;
  }
  return text;
}

std::string CrLf(std::initializer_list<std::string_view> lines) { return Join(lines, "\r\n"); }
std::string Lf(std::initializer_list<std::string_view> lines) { return Join(lines, "\n"); }

ScopedCurrentDir::ScopedCurrentDir(const std::filesystem::path& dir)
    : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(dir);
}

ScopedCurrentDir::~ScopedCurrentDir() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

}  // namespace zanth::testing
