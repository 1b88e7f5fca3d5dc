// A fresh directory per test, removed afterwards, with helpers to write real files.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace zanth::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes the bytes exactly as given and returns the full path.
  std::string Write(std::string_view name, std::string_view bytes) const;
  // Reads a file whole ("" when missing).
  std::string Read(std::string_view name) const;
  // Every file under the folder (links read through) by its relative name, with its
  // bytes: compared before and after, it shows that nothing was created, emptied or
  // appended to.
  std::map<std::string, std::string> Files() const;
  std::string operator/(std::string_view name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Reads a file whole ("" when missing).
std::string ReadFile(const std::filesystem::path& file);

// Joins lines with CR LF after each (the line end of the program's own files).
std::string CrLf(std::initializer_list<std::string_view> lines);
// Joins lines with LF after each.
std::string Lf(std::initializer_list<std::string_view> lines);

// Changes the current directory for the lifetime of the object (STATS.TXT goes there).
class ScopedCurrentDir {
 public:
  explicit ScopedCurrentDir(const std::filesystem::path& dir);
  ~ScopedCurrentDir();

 private:
  std::filesystem::path previous_;
};

}  // namespace zanth::testing
