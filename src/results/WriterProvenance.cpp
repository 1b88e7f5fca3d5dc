/*
 * Collects the facts about the running process as text, writes them as keyed comment lines and
 * reads such lines back. Host, folder and arguments pass through ShellQuoted, which picks the
 * plainest form that a shell reads back unchanged and that stays on one line. Reading does not
 * undo the quoting, so lines read and written again come out the same.
 */
#include "results/WriterProvenance.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <utility>

#include "engine/BuildId.h"

namespace zanth::results {

namespace {

// Writing and reading share this table: its order is the order of the lines, and a changed key
// would no longer match tables already written. The space that ends a key is part of it, so it
// never gets into the value.
constexpr std::pair<std::string WriterProvenance::*, std::string_view> Keys[] = {
    {&WriterProvenance::Program, "# Program: "},
    {&WriterProvenance::Date, "# Date: "},
    {&WriterProvenance::Host, "# Host: "},
    {&WriterProvenance::Folder, "# Folder: "},
    {&WriterProvenance::CommandLine, "# Command line: "},
};

bool IsSafe(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("_@%+=:,./-").find(static_cast<char>(c)) != std::string_view::npos;
}

// The length of the UTF-8 sequence at text[at], 0 when none starts there.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
  const unsigned char lead = byte(0);
  // Bytes 80 to BF only continue a sequence, C0 and C1 could only start overlong forms, and F5
  // upwards lies beyond Unicode, so none of them is a lead.
  std::size_t length = lead < 0x80                   ? 1
                       : lead >= 0xC2 && lead < 0xE0 ? 2
                       : lead >= 0xE0 && lead < 0xF0 ? 3
                       : lead >= 0xF0 && lead < 0xF5 ? 4
                                                     : 0;
  // Must come before the loop, which would otherwise read past the end: E2 82 at the end of the
  // text announces three bytes and gives 0.
  if (length == 0 || at + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return 0;
  }
  // Overlong forms, UTF-16 surrogates and code points beyond U+10FFFF.
  if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) >= 0xA0) ||
      (lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) >= 0x90)) {
    return 0;
  }
  return length;
}

// True at the first control byte or the first byte that starts no valid sequence. Single quotes
// would keep a newline as it is and split the comment line.
bool NeedsEscapes(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x20 || c == 0x7F) return true;
    const std::size_t length = Utf8Length(text, at);
    if (length == 0) return true;
    at += length;
  }
  return false;
}

std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  char text[32] = "";
  // The text takes 20 characters and its NUL, within the 32 here. When gmtime_r fails, the date
  // stays empty.
  if (gmtime_r(&now, &utc) != nullptr) std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::string HostName() {
  char name[HOST_NAME_MAX + 1] = "";
  if (gethostname(name, sizeof name) != 0) return "(unknown)";
  // gethostname may leave a name that it cut short without a NUL, and the name is read as a C
  // string next.
  name[HOST_NAME_MAX] = '\0';
  return ShellQuoted(name);
}

std::string WorkingFolder() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  // Left unquoted on purpose of form: parentheses are outside the safe set, so a real folder of
  // this name would appear in quotes.
  if (error) return "(unknown: " + error.message() + ")";
  return ShellQuoted(folder.string());
}

}  // namespace

std::string ShellQuoted(std::string_view argument) {
  // Without the quotes an empty argument would vanish from the command line.
  if (argument.empty()) return "''";
  bool safe = true;
  for (const unsigned char c : argument) safe = safe && IsSafe(c);
  if (safe) return std::string(argument);
  if (!NeedsEscapes(argument)) {
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so the string is closed, an escaped quote
    // added and the string reopened: it's becomes 'it'\''s'.
    for (const char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
  }
  std::string quoted = "$'";
  for (std::size_t at = 0; at < argument.size();) {
    const auto c = static_cast<unsigned char>(argument[at]);
    // A byte that starts no valid sequence gets length 0, falls through to the switch and is
    // escaped alone, so FF becomes \xFF and reading resumes at the next byte.
    const std::size_t length = c < 0x80 ? 1 : Utf8Length(argument, at);
    if (length > 1) {
      quoted.append(argument.substr(at, length));
      at += length;
      continue;
    }
    switch (c) {
      case '\n':
        quoted += "\\n";
        break;
      case '\t':
        quoted += "\\t";
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\'':
        quoted += "\\'";
        break;
      default:
        if (c < 0x20 || c >= 0x7F) {
          // Room for the backslash, the x, two digits and the NUL.
          char escape[5];
          std::snprintf(escape, sizeof escape, "\\x%02X", c);
          quoted += escape;
        } else {
          quoted += static_cast<char>(c);
        }
    }
    ++at;
  }
  return quoted + "'";
}

WriterProvenance CurrentProvenance(const std::string& program,
                                   const std::vector<std::string>& arguments) {
  WriterProvenance provenance{VersionLine(program), UtcNow(), HostName(), WorkingFolder(), {}};
  for (const std::string& argument : arguments) {
    // ShellQuoted never returns an empty string, so the line is empty only before the first
    // argument.
    if (!provenance.CommandLine.empty()) provenance.CommandLine += ' ';
    provenance.CommandLine += ShellQuoted(argument);
  }
  return provenance;
}

std::string ProvenanceLines(const WriterProvenance& provenance) {
  std::string lines;
  for (const auto& [field, key] : Keys) {
    lines.append(key).append(provenance.*field).append("\n");
  }
  return lines;
}

bool ReadWriterProvenanceLine(std::string_view line, WriterProvenance& provenance) {
  for (const auto& [field, key] : Keys) {
    if (line.starts_with(key)) {
      // A repeated key replaces the earlier value; fields whose key never comes keep what they
      // held.
      provenance.*field = std::string(line.substr(key.size()));
      return true;
    }
  }
  return false;
}

std::string WriterInOneLine(const WriterProvenance& p) {
  return p.Program + ", " + p.Date + ", host " + p.Host + ", folder " + p.Folder +
         ", command line: " + p.CommandLine;
}

}  // namespace zanth::results
