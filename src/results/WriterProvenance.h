// Who wrote a table: the program with its version and build, the date and time (UTC,
// ISO 8601), the host, the working folder and the whole command line. These comment
// lines open every results and emitted table, before the rules line ("# Zanth ...");
// everything from the rules line on is the same whoever wrote the table, so that the
// merged files of a campaign equal the serial run's from there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zanth::results {

struct WriterProvenance {
  std::string Program;      // "zanth-run 2.0.0 (build 6f04ff8)"
  std::string Date;         // "2026-03-01T10:22:03Z"
  std::string Host;         // as a shell would take it back (ShellQuoted)
  std::string Folder;       // as a shell would take it back
  std::string CommandLine;  // every argument as a shell would take it back
};

// This process now: program is its name ("zanth-run"), arguments the whole argv.
WriterProvenance CurrentProvenance(const std::string& program,
                                   const std::vector<std::string>& arguments);

// "# Program: ...", "# Date: ...", "# Host: ...", "# Folder: ...", "# Command line: ...",
// each ended by "\n".
std::string ProvenanceLines(const WriterProvenance& provenance);

// The comment lines of a table's opening read back ("" for a key not there). False when
// the line is none of them.
bool ReadWriterProvenanceLine(std::string_view line, WriterProvenance& provenance);

// The one-line form of a slice's provenance in a merged table: "PROGRAM, DATE, host
// HOST, folder FOLDER, command line: COMMAND".
std::string WriterInOneLine(const WriterProvenance& provenance);

// The first line of a table's rules: the lines before it are its provenance.
inline constexpr std::string_view RulesMark = "# Zanth ";

// The argument as a POSIX shell reads it back: bare when it holds only safe characters,
// in single quotes otherwise, and as $'...' with escapes when it holds control bytes or
// bytes that are not UTF-8, so that the table stays one line per line and valid UTF-8.
std::string ShellQuoted(std::string_view argument);

}  // namespace zanth::results
