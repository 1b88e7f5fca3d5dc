/*
 * Decides from one line of text whether a many-body potential is chosen, and which file holds it.
 * ParseManyBodyLine does the deciding on text alone; ReadManyBodyLine fetches that line from the
 * model file for callers that do not have it yet. Choice and Error are never both set, and both
 * stay empty when the line chooses nothing.
 */
#include "inputs/ManyBodyChoice.h"

#include <filesystem>
#include <sstream>
#include <system_error>

#include "inputs/TextFileReader.h"

namespace zanth {

namespace {

struct StyleName {
  const char* Word;
  EamStyle Style;
};
constexpr StyleName Styles[] = {{"eam", EamStyle::Funcfl},
                                {"eam/alloy", EamStyle::Setfl},
                                {"eam/fs", EamStyle::FinnisSinclair}};

// The folder part of a path, with its final "/", or "" for a bare name.
std::string FolderOf(const std::string& path) {
  // The slash is kept so that a file name can be appended directly: "in/cu.mdl" gives "in/".
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

ManyBodyLineReading ParseManyBodyLine(const std::string& line, const std::string& modelFile) {
  std::istringstream words(line);
  std::string style, file;
  // A missing word leaves its string empty, which the tests below rely on.
  words >> style >> file;
  ManyBodyLineReading reading;
  if (style.rfind("eam", 0) != 0) return reading;
  for (const StyleName& known : Styles) {
    // The whole word has to match, so "eamx" passes the prefix test but ends as an unknown style.
    if (style != known.Word) continue;
    if (file.empty()) {
      reading.Error = "many-body style " + style + " names no potential file";
      return reading;
    }
    const std::string path = file.front() == '/' ? file : FolderOf(modelFile) + file;
    reading.Choice = ManyBodyChoice{known.Style, style, file, path};
    return reading;
  }
  reading.Error = "unknown many-body style \"" + style + "\" (eam, eam/alloy or eam/fs)";
  return reading;
}

ManyBodyLineReading ReadManyBodyLine(const std::string& modelFile) {
  // A pipe or a device would lose to this reading what the model's reader needs.
  std::error_code error;
  // With the error code passed in, a missing file gives false instead of an exception.
  if (!std::filesystem::is_regular_file(modelFile, error)) return {};
  TextFileReader file;
  file.OpenForReading(modelFile);
  if (file.TakeStatus() != 0) return {};
  while (file.Line() < ManyBodyLine && !file.AtEnd()) file.SkipLine();
  // A file that ends sooner, or just as this line would begin, has no such line.
  if (file.Line() != ManyBodyLine || file.AtEnd()) return {};
  return ParseManyBodyLine(file.ReadRestOfLine(), modelFile);
}

}  // namespace zanth
