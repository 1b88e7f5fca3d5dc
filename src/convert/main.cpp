// zanth-convert: an initial-conditions or dynamical-variables file as extended XYZ,
// one frame per sample, for OVITO, ASE and other viewers.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "convert/ExtendedXyz.h"
#include "convert/RecordCheck.h"
#include "engine/BuildId.h"
#include "engine/DeviceFiles.h"
#include "engine/ParticleRecordReader.h"
#include "simulation/FileClash.h"
#include "support/OptionValues.h"
#include "support/OutOfMemory.h"
#include "support/ParticleElements.h"
#include "support/StartUpGuard.h"

namespace {

using zanth::convert::MotionColumns;

constexpr char Usage[] =
    "usage: zanth-convert [--velocities] [--target FILE.trg] [--projectile FILE.prj]\n"
    "                     [-o|--output FILE.xyz] FILE.znt\n"
    "Writes the records of FILE.znt as extended XYZ (to standard output unless --output),\n"
    "one frame per sample: positions in Å, momenta in sqrt(amu eV) (ASE's unit; with\n"
    "--velocities velocities in Å/fs before them), masses in amu, particle index and run;\n"
    "Time= in fs and Run= in each frame's header; nan, inf and -inf for values that are\n"
    "not finite. Species come from the target and projectile files when named, else from\n"
    "the masses. A file that is not records (a size that is not a multiple of 36, values\n"
    "no simulation writes) is refused, exit status 1. The output may not be one of the\n"
    "files read (refused, exit status 2).\n"
    "Options that take a value also take it as --option=value. --version shows the build.\n";

constexpr int BadArguments = 2;
constexpr int FileFailure = 1;

// An empty name means that the argument was not given. For Output that selects standard output,
// for Target and Projectile that species are found without that file.
struct Arguments {
  std::string Input, Output, Target, Projectile;
  MotionColumns Motion = MotionColumns::Momenta;
};

// Returns the status as well as printing, so that a caller can report and leave main in one
// statement.
int Fail(const std::string& message) {
  std::fprintf(stderr, "Error: %s\n", message.c_str());
  return FileFailure;
}

// 0 when the arguments are complete; otherwise the exit status (usage or help printed).
int ParseArguments(const std::vector<std::string>& argv, Arguments& arguments) {
  const int argc = static_cast<int>(argv.size());
  for (int i = 0; i < argc; ++i) {
    const std::string_view argument = argv[i];
    std::string* value = nullptr;
    if (argument == "--help") {
      std::fputs(Usage, stdout);
      // 0 already means "go on", so a negative value marks a request that has been answered in
      // full; main turns it into exit status 0.
      return -1;
    } else if (argument == "--version") {
      std::puts(zanth::VersionLine("zanth-convert").c_str());
      return -1;
    } else if (argument == "--velocities") {
      arguments.Motion = MotionColumns::Velocities;
    } else if (argument == "--target") {
      value = &arguments.Target;
    } else if (argument == "--projectile") {
      value = &arguments.Projectile;
    } else if (argument == "--output" || argument == "-o") {
      value = &arguments.Output;
    } else if (argument.starts_with("-") && argument != "-") {
      std::fprintf(stderr, "Unknown option %s\n%s", argv[i].c_str(), Usage);
      return BadArguments;
    } else if (arguments.Input.empty()) {
      // A lone "-" also arrives here and is taken as a name, because the option test above
      // excludes it.
      arguments.Input = argument;
    } else {
      std::fprintf(stderr, "Only one record file can be converted at a time\n%s", Usage);
      return BadArguments;
    }
    if (value != nullptr) {
      // Steps onto the option's value, so the loop does not look at it again. The value is taken
      // whatever it begins with. After the step the option itself is argv[i - 1], which the
      // message names.
      if (++i == argc) {
        std::fprintf(stderr, "%s needs a file name\n%s", argv[i - 1].c_str(), Usage);
        return BadArguments;
      }
      *value = argv[i];
    }
  }
  if (arguments.Input.empty()) {
    std::fputs(Usage, stderr);
    return BadArguments;
  }
  return 0;
}

}  // namespace

// Everything that can refuse the conversion comes first: arguments, clashes, species files, and a
// look through the whole input. Only then is the output opened, and frames are read, checked,
// formatted and written one at a time. Problems met in the loop are only noted there; they are
// reported after the output has been flushed or closed.
int main(int argc, char** argv) {
  zanth::GuardStartUp();
  zanth::EndProgramOnOutOfMemory("zanth-convert");
  Arguments arguments;
  // Splits "--target=a.trg" into "--target" and "a.trg", so that ParseArguments has to know one
  // form only. An option that takes a value must be listed here as well as there.
  const std::vector<std::string> given = zanth::support::SplitOptionValues(
      std::vector<std::string>(argv + 1, argv + argc), {"--target", "--projectile", "--output"});
  if (const int status = ParseArguments(given, arguments); status != 0) {
    return status < 0 ? 0 : status;
  }

  // Writing the output must not destroy a file that the conversion reads.
  if (const auto clash = zanth::FindFileClash({{"the record file", arguments.Input},
                                               {"the target file", arguments.Target},
                                               {"the projectile file", arguments.Projectile}},
                                              {{"the output file", arguments.Output}})) {
    std::fprintf(stderr, "Error: %s; nothing was written\n", zanth::DescribeClash(*clash).c_str());
    return BadArguments;
  }

  // Left empty when neither file is named; species then come from the masses alone.
  zanth::support::SpeciesTable species;
  std::string error;
  if (!arguments.Target.empty()) {
    std::vector<int> atomicNumbers;
    if (!zanth::support::ReadTargetAtomicNumbers(arguments.Target, atomicNumbers, error)) {
      return Fail(error);
    }
    species.SetTargetAtomicNumbers(std::move(atomicNumbers));
  }
  if (!arguments.Projectile.empty()) {
    int atomicNumber = 0;
    if (!zanth::support::ReadProjectileAtomicNumber(arguments.Projectile, atomicNumber, error)) {
      return Fail(error);
    }
    species.SetProjectileAtomicNumber(atomicNumber);
  }

  zanth::ParticleRecordReader reader(arguments.Input);
  if (reader.ErrorCode() != 0) {
    return Fail("Cannot read " + arguments.Input + ": " + zanth::ReadErrorText(reader.ErrorCode()));
  }
  // Before the output is opened, so that a file named by mistake truncates nothing.
  const std::string notRecords = "Error: " + arguments.Input + " is not a record file: ";
  // Returns nothing for a pipe, which cannot be read twice, so the loop below checks every record
  // again.
  if (const std::string why = zanth::convert::WhyNotRecordFile(arguments.Input); !why.empty()) {
    std::fprintf(stderr, "%s%s; nothing was converted\n", notRecords.c_str(), why.c_str());
    return FileFailure;
  }
  std::FILE* out = stdout;
  if (!arguments.Output.empty()) {
    // Opening with "wb" empties an existing file at once, which is why no refusal of the input may
    // come after this line.
    out = std::fopen(arguments.Output.c_str(), "wb");
    if (out == nullptr) {
      return Fail("Cannot write " + arguments.Output + ": " + std::strerror(errno));
    }
  }

  // Both buffers live outside the loop so that their memory is reused from frame to frame.
  std::vector<zanth::ParticleRecord> frame;
  std::string text;
  std::size_t frames = 0;
  std::size_t records = 0;
  std::string implausible;  // in a pipe, or a file changed since it was looked at
  int writeError = 0;       // errno of the first failed write
  // A reader that has gone (`| head`) ends the conversion at the first failed write.
  while (writeError == 0 && reader.ReadFrame(frame)) {
    // The whole frame is checked before any of it is formatted. A bad record in the middle drops
    // its entire frame, and the output ends with a complete one.
    for (const zanth::ParticleRecord& record : frame) {
      // Counts through all frames from 1, so the number in the message is the record's place in
      // the file: record 3 starts at byte 72.
      ++records;
      if (std::string why = zanth::convert::ImplausibleRecord(record); !why.empty()) {
        implausible = "record " + std::to_string(records) + " has " + why;
        break;
      }
    }
    // The break above leaves only the inner loop; this one ends the conversion.
    if (!implausible.empty()) break;
    text.clear();
    zanth::convert::AppendXyzFrame(text, frame, species, arguments.Motion);
    // errno is saved at once, since later library calls may change it.
    if (std::fwrite(text.data(), 1, text.size(), out) != text.size()) writeError = errno;
    ++frames;
  }
  // Buffered text may reach the disk only now, so a full disk can first show here. Standard output
  // is flushed but not closed.
  const bool closed = out == stdout ? std::fflush(out) == 0 : std::fclose(out) == 0;
  // The first failure is kept, as it is the cause; a later one often only follows from it.
  if (!closed && writeError == 0) writeError = errno;
  const std::string outputName = arguments.Output.empty() ? "standard output" : arguments.Output;
  // A reader of the pipe that has taken what it wanted and gone (`| head`) chose to end
  // the conversion there: no failure.
  if (writeError == EPIPE && arguments.Output.empty()) return 0;

  // A read failure is reported ahead of a write failure, and both ahead of doubts about the
  // content, because an interrupted read says nothing about whether the file holds records.
  if (reader.ErrorCode() != 0) {
    return Fail("Cannot read " + arguments.Input + ": " + zanth::ReadErrorText(reader.ErrorCode()) +
                " (converted " + std::to_string(frames) + " frames before the failure)");
  }
  if (writeError != 0) return Fail("Cannot write " + outputName + ": " + std::strerror(writeError));
  // Leftover bytes are looked at only when no record was found bad, so that the earlier reason is
  // not overwritten. A pipe that delivers 100 bytes holds two records of 36 and leaves 28.
  if (implausible.empty() && reader.TrailingBytes() != 0) {
    implausible = "it ends in " + std::to_string(reader.TrailingBytes()) +
                  " bytes that are not a whole 36-byte record";
  }
  // The frames written before the bad place stay in the output; the message gives their number and
  // the status is 1.
  if (!implausible.empty()) {
    std::fprintf(stderr, "%s%s; converted %zu frames before it\n", notRecords.c_str(),
                 implausible.c_str(), frames);
    return FileFailure;
  }
  // An empty file passes the size test, as 0 is a multiple of 36. It earns a warning and still
  // ends with status 0.
  if (frames == 0) std::fprintf(stderr, "Warning: %s holds no records\n", arguments.Input.c_str());
  return 0;
}
