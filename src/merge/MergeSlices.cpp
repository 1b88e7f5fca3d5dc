/*
 * Joins slices of one simulation into the files of a whole run. Slices are read and checked one at
 * a time, sorted by first impact point, tested for tiling and walked to the point where the whole
 * run ends; those up to there are kept. Their emitted rows and binary records are then compared
 * with the counts in their results rows, before an output is opened. Text tables are built in
 * memory, binary records are copied in blocks, and outputs wait under temporary names until they
 * are complete.
 */
#include "merge/MergeSlices.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/DeviceFiles.h"
#include "engine/OutputFiles.h"
#include "merge/SliceTables.h"
#include "results/RunSummary.h"
#include "results/SimulationProvenance.h"
#include "simulation/FileClash.h"

namespace zanth::merge {

namespace {

using results::EndKind;
using results::SimulationEnd;

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
// unique_ptr does not call fclose on a null pointer, so a failed fopen gives an empty File that
// the callers test before they read.
File Open(const std::string& name, const char* mode) {
  return File(std::fopen(name.c_str(), mode), std::fclose);
}

// Stands for the end of a slice with no upper limit. Being the largest value, it makes CheckTiling
// report a slice sorted after such a one as an overlap.
constexpr uint64_t Unbounded = std::numeric_limits<uint64_t>::max();

// A device (/dev/zero) as a slice's file would be read without end.
bool SliceFileIsADevice(const MergeRequest& request, std::string& error) {
  for (const SliceFiles& slice : request.Slices) {
    for (const std::string* name : {&slice.Results, &slice.Emitted, &slice.DynamicalVariables}) {
      if (!name->empty() && IsDeviceFile(*name)) {
        error = *name + ": " + ReadErrorText(ENODEV);
        return true;
      }
    }
  }
  return false;
}

// One slice on its way through the merge. Files points into the request, which must outlive it,
// and Emitted is filled just when an emitted table is wanted. First() and the methods built on it
// dereference Record.Slice, and Ended() dereferences Record.End, so both must have been found set
// by CheckRecorded before those methods are used.
struct Slice {
  const SliceFiles* Files = nullptr;
  SliceResults Results;
  SliceEmitted Emitted;
  uint64_t First() const { return Results.Record.Slice->First; }
  // One past the last impact point asked for.
  uint64_t End() const {
    // A count of 0 means no upper limit. Otherwise First 101 with Count 50 gives 151, which
    // Points() shows as 101 to 150.
    const uint64_t count = Results.Record.Slice->Count;
    return count == 0 ? Unbounded : First() + count;
  }
  std::string Points() const {
    return "impact points " + std::to_string(First()) + " to " +
           (End() == Unbounded ? std::string("the end") : std::to_string(End() - 1));
  }
  std::string Name() const { return Results.FileName + " (" + Points() + ")"; }
  const SimulationEnd& Ended() const { return *Results.Record.End; }
  std::size_t Trajectories() const { return Results.Rows.size(); }
  // Which of the slice's trajectories a trajectory number is; beyond them (a number
  // before First() included) when it is none.
  std::size_t Offset(uint64_t trajectory) const {
    // With First 101, trajectory 103 is offset 2. Returning Trajectories() for a number below
    // First lets callers reject both sides with the one test k >= Trajectories().
    return trajectory >= First() ? trajectory - First() : Trajectories();
  }
  // The record files keep only the 16 bits of the run number: the first trajectory from
  // `from` on that has it.
  std::size_t NextOffsetOfRun(std::size_t from, uint16_t run) const {
    // The 16-bit difference is the distance ahead of `from`, also across the wrap at 65536. With
    // First 65530 and from 3 the run expected is 65533; run 2 is then 5 further on, so the offset
    // is 8, trajectory 65538. The result may lie past the last trajectory, which the caller must
    // test.
    return from + static_cast<uint16_t>(run - static_cast<uint16_t>(First() + from));
  }
};

// Drops the folders, so that the same input reached through different paths still matches in
// SameInputs; the digest is what compares the content.
std::string BaseName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// Establishes what later steps rely on: Record.Slice and Record.End are set, and row k is
// trajectory First() + k, so that rows can be indexed by offset.
bool CheckRecorded(const Slice& slice, std::string& error) {
  const results::RecordedSimulation& record = slice.Results.Record;
  const std::string& name = slice.Results.FileName;
  if (record.Simulation == 0 || !record.Slice ||
      std::find(record.InputSeen.begin(), record.InputSeen.end(), false) !=
          record.InputSeen.end()) {
    error = name + ": does not record its input files and impact points";
    return false;
  }
  if (!record.End) {
    error = name + ": has no end line: the run that wrote it did not finish; run it again";
    return false;
  }
  // Tested apart from SameInputs, because a digest describes one state of a file and cannot tell
  // which state each trajectory read.
  const std::string changed = results::NameInputs(record.End->ChangedDuringRun);
  if (!changed.empty()) {
    error = slice.Name() + ": " + changed +
            " changed during its run, so its trajectories may come from different files;"
            " run the slice again with unchanged input files";
    return false;
  }
  // No gap, repeat or swap is accepted: with First 101, the row at k = 2 must be trajectory 103.
  // Its run number must be the trajectory number modulo 65536, so trajectory 65537 has run 1.
  for (std::size_t k = 0; k < slice.Results.Rows.size(); ++k) {
    const ResultsRow& row = slice.Results.Rows[k];
    if (row.Simulation != record.Simulation || slice.Offset(row.Trajectory) != k ||
        row.Run != static_cast<uint16_t>(row.Trajectory)) {
      error = name + ": row " + std::to_string(k + 1) + " is not trajectory " +
              std::to_string(slice.First() + k) + " of simulation " +
              std::to_string(record.Simulation);
      return false;
    }
  }
  return true;
}

// MergeSlices compares each slice with the first one of the request. These are plain equalities,
// so agreement with that one means that the slices also agree among themselves.
bool SameInputs(const Slice& a, const Slice& b, std::string& error) {
  for (std::size_t k = 0; k < results::InputFileCount; ++k) {
    const results::InputFile& x = a.Results.Record.Inputs[k];
    const results::InputFile& y = b.Results.Record.Inputs[k];
    // For a file that was not hashed the digest proves nothing, and the base name is what is left
    // to compare; MergeSlices adds a note in that case.
    if (BaseName(x.Name) == BaseName(y.Name) && x.Digest == y.Digest &&
        x.NotRegularFile == y.NotRegularFile) {
      continue;
    }
    error = a.Results.FileName + " and " + b.Results.FileName + " come from different " +
            results::InputFileRoles[k] + " files: " + results::DescribeInput(x) + " and " +
            results::DescribeInput(y);
    return false;
  }
  // The merged table has a single head, taken from one slice, so rows with other columns would not
  // fit under it.
  if (a.Results.Head != b.Results.Head) {
    error = a.Results.FileName + " and " + b.Results.FileName +
            " have different column heads: written by different versions of zanth-run";
    return false;
  }
  return true;
}

// The slices must tile the impact points from 1 on.
bool CheckTiling(const std::vector<Slice*>& order, std::string& error) {
  // Needs the slices sorted by First(). After a slice of points 1 to 100, expected is 101: a next
  // slice from 90 overlaps, and one from 111 leaves 101 to 110 in no slice.
  uint64_t expected = 1;
  const Slice* previous = nullptr;
  for (const Slice* slice : order) {
    if (slice->First() < expected) {
      error = previous->Name() + " and " + slice->Name() + " overlap";
      return false;
    }
    if (slice->First() > expected) {
      error = "impact points " + std::to_string(expected) + " to " +
              std::to_string(slice->First() - 1) + " are in no slice" +
              (previous ? " (between " + previous->Results.FileName + " and " +
                              slice->Results.FileName + ")"
                        : std::string(" (the first slice starts at ") +
                              std::to_string(slice->First()) + ")");
      return false;
    }
    expected = slice->End();
    previous = slice;
  }
  return true;
}

std::string Inconsistent(const Slice& slice) {
  return slice.Name() + ": its rows do not agree with its end line";
}

// Walks the slices in order up to where the whole run ends; the slices kept are the
// first `kept` ones.
bool FindWholeRunEnd(const std::vector<Slice*>& order, std::size_t& kept, SimulationEnd& end,
                     std::vector<std::string>& notes, std::string& error) {
  // `over` turns true at the slice that ends the run, and `end` is copied from it. For example, 1
  // to 100 done, then 101 to 200 with the impact file ended at 150, then a slice from 201 beyond
  // the run: kept is 2 and end.Point is 150.
  kept = 0;
  std::vector<std::string> leftOut;
  bool over = false;
  for (const Slice* slice : order) {
    const SimulationEnd& own = slice->Ended();
    const uint64_t rows = slice->Trajectories();
    if (over) {
      // A later slice without rows that names the same end point confirms the end found, so it is
      // passed over without a note.
      if (own.Kind == EndKind::BeyondWholeRun && own.Point == end.Point && rows == 0) continue;
      // The end of the impact file holds for all slices, so a later one that disagrees is an
      // error. After a stop, later slices may well have rows, since they were run on their own;
      // they are left out and named in the note.
      if (end.Kind == EndKind::ImpactFileEnded) {
        error = slice->Name() + " goes on past impact point " + std::to_string(end.Point) +
                ", where the impact file ends after " + order[kept - 1]->Results.FileName;
        return false;
      }
      leftOut.push_back(slice->Results.FileName);
      continue;
    }
    // For a slice without upper limit the difference is so large that its end line alone decides.
    if (rows > slice->End() - slice->First()) {
      error = Inconsistent(*slice);
      return false;
    }
    // The last trajectory that has a row. Without rows it is First() - 1, so a slice from 101 that
    // failed on its first point has last 100 and passes the Stopped test with point 101.
    const uint64_t last = slice->First() + rows - 1;
    switch (own.Kind) {
      // A finished slice must be full: First 101 with Count 50 needs 50 rows and the end point
      // 150. A slice without upper limit is refused here, as it has no last point to finish at.
      case EndKind::SliceDone:
        if (slice->First() + rows != slice->End() || own.Point != last) {
          error = Inconsistent(*slice);
          return false;
        }
        break;
      // The slice that meets the end of the impact file must have a row for the last point. One
      // that lies wholly past that end has the kind BeyondWholeRun.
      case EndKind::ImpactFileEnded:
        if (rows == 0 || own.Point != last) {
          error = Inconsistent(*slice);
          return false;
        }
        over = true;
        break;
      case EndKind::Stopped:
        // An overflow ends with the row of its trajectory, a failed impact point without.
        if (own.Point != last && own.Point != last + 1) {
          error = Inconsistent(*slice);
          return false;
        }
        over = true;
        break;
      case EndKind::StoppedBeforeStart:
        if (rows != 0) {
          error = Inconsistent(*slice);
          return false;
        }
        over = true;
        break;
      // Reached just while no earlier slice has ended the run, which is why the claim contradicts
      // them; one that fits was passed over above.
      case EndKind::BeyondWholeRun:
        error = slice->Name() + " says the whole run ends at impact point " +
                std::to_string(own.Point) + ", but the slices before it go on";
        return false;
      // Unlike a stop, which the whole run would meet at the same point, a halt concerns this one
      // run, so the merge cannot end there.
      case EndKind::Halted:
      case EndKind::HaltedBeforeStart:
        error = slice->Name() + " was halted " + (own.Kind == EndKind::Halted ? "at" : "before") +
                " impact point " + std::to_string(own.Point) +
                ": the whole run goes on there; run the slice again";
        return false;
    }
    // The slice that ends the run is kept too. With at least one slice in order, kept is therefore
    // 1 or more on success, and order[kept - 1] here and kept[0] in MergeSlices exist.
    ++kept;
    if (over) end = own;
  }
  // Every slice was done and none saw the end of the impact file. End() is a real number here,
  // because a slice without upper limit cannot pass as SliceDone.
  if (!over) {
    const Slice& last = *order.back();
    error = "the impact file goes on after impact point " + std::to_string(last.End() - 1) + " (" +
            last.Results.FileName + "): the slices from " + std::to_string(last.End()) +
            " on are missing";
    return false;
  }
  if (end.Kind == EndKind::Stopped || end.Kind == EndKind::StoppedBeforeStart) {
    std::string note = "The whole run stops " +
                       std::string(end.Kind == EndKind::Stopped ? "at" : "before") +
                       " impact point " + std::to_string(end.Point) +
                       " (an input error or a partner overflow), as " +
                       order[kept - 1]->Results.FileName + " did: the merge ends there";
    if (!leftOut.empty()) {
      note += " and leaves out";
      for (const std::string& name : leftOut) note += " " + name;
    }
    notes.push_back(note);
  }
  return true;
}

// Emitted rows must belong to the slice's trajectories in order, each row an atom that
// left or that the final analysis counted, as many of each kind per trajectory as its
// results row counts. Fills the sputtered atoms of each trajectory.
bool CheckEmitted(const Slice& slice, std::vector<std::vector<results::SummaryRow::Atom>>& atoms,
                  std::string& error) {
  // One row can count under more than one kind, so the three sums are kept apart and may together
  // exceed the number of rows.
  struct Counts {
    int32_t Sputtered = 0, Bottom = 0, Analysis = 0;
  };
  std::vector<Counts> counts(slice.Trajectories());
  // Trajectories without emitted atoms get an empty list, so that MergeSlices can index atoms with
  // the same k as the results rows.
  atoms.assign(slice.Trajectories(), {});
  std::size_t previous = 0;
  for (const EmittedRow& row : slice.Emitted.Rows) {
    const std::size_t k = slice.Offset(row.Trajectory);
    // The same k may repeat, as one trajectory can emit many atoms, but going back to an earlier
    // one is refused.
    if (row.Simulation != slice.Results.Record.Simulation || k >= slice.Trajectories() ||
        k < previous || row.Run != static_cast<uint16_t>(row.Trajectory)) {
      error = slice.Emitted.FileName + ": a row of trajectory " + std::to_string(row.Trajectory) +
              " (run " + std::to_string(row.Run) + ") is not one of " + slice.Name() + " in order";
      return false;
    }
    if (!row.Sputtered && !row.BottomSputtered && !row.AnalysisSputtered) {
      error = slice.Emitted.FileName + ": a row of trajectory " + std::to_string(row.Trajectory) +
              " is an atom that neither left nor was counted";
      return false;
    }
    counts[k].Sputtered += row.Sputtered;
    counts[k].Bottom += row.BottomSputtered;
    counts[k].Analysis += row.AnalysisSputtered;
    // These atoms go into the summary; those with just the other flags are counted and not handed
    // on.
    if (row.Sputtered) atoms[k].push_back({row.AtomicNumber, row.EnergyBeforeBarrier});
    previous = k;
  }
  // Goes through the results rows, not the emitted ones, so that a trajectory whose emitted rows
  // are missing altogether is also found.
  for (std::size_t k = 0; k < slice.Trajectories(); ++k) {
    const ResultsRow& result = slice.Results.Rows[k];
    struct Kind {
      const char* Name;
      int32_t Emitted, Counted;
    };
    for (const Kind& kind :
         {Kind{"sputtered", counts[k].Sputtered, result.Summary.Sputtered},
          Kind{"bottom_sputtered", counts[k].Bottom, result.BottomSputtered},
          Kind{"analysis_sputtered", counts[k].Analysis, result.Summary.AnalysisSputtered}}) {
      if (kind.Emitted == kind.Counted) continue;
      error = slice.Emitted.FileName + ": trajectory " + std::to_string(result.Trajectory) +
              " has " + std::to_string(kind.Emitted) + " rows " + kind.Name + ", but " +
              slice.Results.FileName + " counts " + std::to_string(kind.Counted);
      return false;
    }
  }
  return true;
}

// Records of whole size whose run numbers belong to the slice's trajectories, in order,
// as many of each trajectory as its results row counts.
bool CheckDynamicalVariables(const Slice& slice, std::string& error) {
  const std::string& name = slice.Files->DynamicalVariables;
  File file = Open(name, "rb");
  if (!file) {
    error = name + ": cannot be read";
    return false;
  }
  unsigned char record[ParticleRecordSize];
  std::vector<uint64_t> found(slice.Trajectories(), 0);  // records per trajectory
  std::size_t previous = 0;
  uint64_t records = 0;
  std::size_t got;
  // The loop ends at the first short read. A read error is short as well, so ferror is asked
  // before got, which then tells a proper end (0) from a record cut off.
  while ((got = std::fread(record, 1, sizeof record, file.get())) == sizeof record) {
    // Bytes 34 and 35 hold the run number, low byte first; putting them together by hand makes the
    // host's byte order irrelevant. Bytes 1 and 2 give 513.
    const uint16_t run = static_cast<uint16_t>(record[34] | record[35] << 8);
    // The search starts at previous because in a slice of more than 65536 trajectories a run
    // number occurs more than once; the nearest one from the current trajectory on is taken.
    const std::size_t k = slice.NextOffsetOfRun(previous, run);
    if (k >= slice.Trajectories()) {
      error = name + ": record " + std::to_string(records + 1) + " has run number " +
              std::to_string(run) + ", which is not one of " + slice.Name() + " in order";
      return false;
    }
    previous = k;
    ++found[k];
    ++records;
  }
  if (std::ferror(file.get()) != 0) {
    error = name + ": cannot be read";
    return false;
  }
  if (got != 0) {
    error = name + ": ends inside a record (its size is not a multiple of 36)";
    return false;
  }
  for (std::size_t k = 0; k < found.size(); ++k) {
    const uint64_t counted = slice.Results.Rows[k].DynamicalRecords;
    if (found[k] == counted) continue;
    error = name + ": trajectory " + std::to_string(slice.First() + k) + " has " +
            std::to_string(found[k]) + " records, but " + slice.Name() + " counts " +
            std::to_string(counted) + (records == 0 ? " (the file is empty)" : "");
    return false;
  }
  return true;
}

// The outputs against the slices' files and each other, however spelled or linked.
bool OutputsClash(const MergeRequest& request, std::string& error) {
  std::vector<FileRole> inputs, outputs;
  for (const SliceFiles& slice : request.Slices) {
    for (const std::string* input : {&slice.Results, &slice.Emitted, &slice.DynamicalVariables})
      if (!input->empty()) inputs.push_back({"one of the slices' files", *input});
  }
  for (const auto& [role, name] : {std::pair{"--results", &request.ResultsOutput},
                                   {"--emitted", &request.EmittedOutput},
                                   {"--dynvars", &request.DynamicalVariablesOutput}}) {
    if (!name->empty()) outputs.push_back({role, *name});
  }
  const std::optional<FileClash> clash = FindFileClash(inputs, outputs);
  if (!clash) return false;
  // The role text tells the two kinds of clash apart, so it must stay identical to the one given
  // to the inputs above.
  error = clash->Other.Role == "one of the slices' files"
              ? clash->Output.Name + " is one of the slices' files; the merge would overwrite it"
              : clash->Output.Role + " " + clash->Output.Name + " is the same file as " +
                    clash->Other.Role + " " + clash->Other.Name + "; one would overwrite the other";
  return true;
}

// An output written under a temporary name in its own folder (so that the rename that
// gives it its name is atomic), removed again unless Keep renamed it.
class PendingOutput {
 public:
  explicit PendingOutput(const std::string& name) : name_(name) {
    const std::filesystem::path path(name);
    std::string pattern =
        (path.parent_path() / ("." + path.filename().string() + ".zanth-merge-XXXXXX")).string();
    // mkstemp creates the file and puts its real name into pattern. A failure is not reported
    // here: file_ stays null, which makes Write and Finish return false.
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0) return;
    // Set before fdopen, so that the destructor removes the file even when no stream could be made
    // for it.
    temporary_ = pattern;
    file_ = ::fdopen(descriptor, "wb");
    // A stream that was made owns the descriptor and closes it; without one it must be closed
    // here.
    if (file_ == nullptr) ::close(descriptor);
  }
  // Cleans up on early returns. After Keep temporary_ is empty, so the renamed file stays.
  ~PendingOutput() {
    if (file_ != nullptr) std::fclose(file_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
  }
  // Two copies would close the same stream and remove the same file twice.
  PendingOutput(const PendingOutput&) = delete;
  PendingOutput& operator=(const PendingOutput&) = delete;

  std::FILE* File() const { return file_; }
  bool Write(const char* bytes, std::size_t count) {
    return file_ != nullptr && std::fwrite(bytes, 1, count, file_) == count;
  }
  // Closes the temporary file; false when it did not reach the disk whole.
  bool Finish() {
    if (file_ == nullptr) return false;
    // fflush hands the buffered bytes to the system and fsync waits for the disk, in that order.
    // fclose runs even when one of them fails, so that the stream is released.
    const bool whole = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    // A new file gets the permissions the user's umask gives, as fopen would.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(temporary_.c_str(), 0666 & ~mask);
    return whole && closed;
  }
  // Replaces an existing file of that name. It does not look at the content, so Finish must have
  // succeeded before.
  bool Keep() {
    if (std::rename(temporary_.c_str(), name_.c_str()) != 0) return false;
    temporary_.clear();
    return true;
  }
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  std::string temporary_;
  std::FILE* file_ = nullptr;
};

// Tells of a signal to this merge, not of EndKind::Stopped, which is how a simulation ended. The
// flag is read anew at each call, as it can change while files are copied.
bool Stopped(const MergeRequest& request) {
  return request.Stop != nullptr && request.Stop->load();
}

// Joins the files byte for byte in the order of kept. CheckDynamicalVariables has found whole
// records in each, so records stay aligned across the joins. A signal ends the copying without
// making the result false; MergeSlices asks Stopped again and drops the outputs.
bool CopyRecords(const MergeRequest& request, const std::vector<Slice*>& kept, PendingOutput& out,
                 std::string& error) {
  bool written = out.File() != nullptr;
  char buffer[65536];
  for (const Slice* slice : kept) {
    File in = Open(slice->Files->DynamicalVariables, "rb");
    std::size_t got;
    while (written && in && !Stopped(request) &&
           (got = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) {
      written = out.Write(buffer, got);
    }
    // fread returns 0 at the end of the file and on an error alike, so ferror has to decide.
    if (!in || std::ferror(in.get()) != 0) written = false;
  }
  if (!written) error = "cannot write " + out.Name();
  return written;
}

// One line per slice merged: its file, its impact points and who wrote it.
template <typename Table>
std::string WritersOfSlices(const std::vector<Slice*>& kept, Table Slice::*table) {
  // The member pointer selects Results or Emitted; both have the FileName, WriterRecorded and
  // Writer used here.
  std::string lines;
  for (const Slice* slice : kept) {
    const auto& written = slice->*table;
    lines += "# Slice " + written.FileName + " (" + slice->Points() + "): " +
             (written.WriterRecorded ? results::WriterInOneLine(written.Writer)
                                     : std::string("who wrote it is not recorded")) +
             "\n";
  }
  return lines;
}

std::string Comments(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "# " + line + "\n";
  return text;
}

}  // namespace

bool MergeSlices(const MergeRequest& request, std::vector<std::string>& notes,
                 std::vector<std::string>& summaryLines, std::string& error,
                 MergeFailure* failure) {
  // Set first, so that the early returns below already carry the right reason; just the test for a
  // signal changes it.
  if (failure != nullptr) *failure = MergeFailure::Refused;
  if (request.Slices.empty()) {
    error = "no slices to merge";
    return false;
  }
  if (OutputsClash(request, error) || SliceFileIsADevice(request, error)) return false;

  // Sized once and not grown later, because order and kept hold pointers into it.
  std::vector<Slice> slices(request.Slices.size());
  for (std::size_t s = 0; s < slices.size(); ++s) {
    slices[s].Files = &request.Slices[s];
    // The order matters: CheckRecorded needs the table read, and SameInputs needs slices[0]
    // filled, which the first pass does. That pass compares the slice with itself and passes.
    if (!ReadSliceResults(request.Slices[s].Results, slices[s].Results, error) ||
        !CheckRecorded(slices[s], error) || !SameInputs(slices[0], slices[s], error)) {
      return false;
    }
  }
  // After SameInputs the first slice's inputs can speak for those of the others.
  for (std::size_t k = 0; k < results::InputFileCount; ++k) {
    const results::InputFile& input = slices[0].Results.Record.Inputs[k];
    if (input.NotRegularFile) {
      notes.push_back(std::string("the ") + results::InputFileRoles[k] + " file " + input.Name +
                      " was not hashed (not a regular file): the merge cannot check that every"
                      " slice read the same one");
    }
  }
  std::vector<Slice*> order(slices.size());
  std::iota(order.begin(), order.end(), slices.data());
  // Slices with the same First keep the order of the request, so the overlap error names them in
  // that order.
  std::stable_sort(order.begin(), order.end(),
                   [](const Slice* a, const Slice* b) { return a->First() < b->First(); });
  if (!CheckTiling(order, error)) return false;
  std::size_t keptCount = 0;
  SimulationEnd end;
  if (!FindWholeRunEnd(order, keptCount, end, notes, error)) return false;
  // From here on the slices left out play no part: their emitted and dynamical-variables files are
  // not read.
  const std::vector<Slice*> kept(order.begin(), order.begin() + keptCount);

  const bool withEmitted = !request.EmittedOutput.empty();
  // Indexed by kept slice, then by trajectory offset; the lists of a slice stay empty when no
  // emitted table is wanted.
  std::vector<std::vector<std::vector<results::SummaryRow::Atom>>> atoms(kept.size());
  for (std::size_t s = 0; s < kept.size(); ++s) {
    Slice& slice = *kept[s];
    if (withEmitted) {
      if (!ReadSliceEmitted(slice.Files->Emitted, slice.Emitted, error) ||
          !CheckEmitted(slice, atoms[s], error)) {
        return false;
      }
      if (slice.Emitted.Head != kept[0]->Emitted.Head) {
        error = kept[0]->Emitted.FileName + " and " + slice.Emitted.FileName +
                " have different column heads: written by different versions of zanth-run";
        return false;
      }
    }
    if (!request.DynamicalVariablesOutput.empty() && !CheckDynamicalVariables(slice, error)) {
      return false;
    }
  }

  // The whole run's table: who merged it and who wrote each slice, its head, the
  // provenance of all impact points, the rows, the end and the summary recomputed from
  // the rows.
  const Slice& first = *order.front();
  const int simulation = first.Results.Record.Simulation;
  std::string table = request.Provenance + WritersOfSlices(kept, &Slice::Results);
  table += first.Results.Head;
  // The default ImpactSlice stands for the whole run in place of one slice's range. Input names
  // are shown as the first slice recorded them, though others may have used other folders.
  table += Comments(results::HeadLines(simulation, first.Results.Record.Inputs, ImpactSlice{}));
  results::RunSummary summary;
  std::string emittedTable = request.Provenance;
  if (withEmitted) emittedTable += WritersOfSlices(kept, &Slice::Emitted);
  emittedTable += kept[0]->Emitted.Head;
  for (std::size_t s = 0; s < kept.size(); ++s) {
    const Slice& slice = *kept[s];
    for (std::size_t k = 0; k < slice.Trajectories(); ++k) {
      const ResultsRow& row = slice.Results.Rows[k];
      table += row.Text;
      results::SummaryRow figures = row.Summary;
      // CheckEmitted has matched these atoms to the same trajectory, so s and k fit both tables.
      if (withEmitted) figures.SputteredAtoms = atoms[s][k];
      summary.Add(figures);
    }
    for (const EmittedRow& row : slice.Emitted.Rows) emittedTable += row.Text;
  }
  // Otherwise the empty atom lists could pass for trajectories that sputtered nothing.
  if (!withEmitted) summary.AtomsNotKnown();
  std::vector<std::string>& lines = summaryLines;
  lines =
      summary.Lines(first.Results.SummaryTitle.empty() ? "Summary" : first.Results.SummaryTitle);
  table += Comments({results::EndLine(simulation, end)});
  table += Comments(lines);

  // The pointers keep each PendingOutput at a fixed address, so the reference to the results
  // output stays valid as the vector grows. Leaving the function destroys them, which removes the
  // temporary files not renamed.
  std::vector<std::unique_ptr<PendingOutput>> outputs;
  auto pending = [&outputs](const std::string& name) -> PendingOutput& {
    outputs.push_back(std::make_unique<PendingOutput>(name));
    return *outputs.back();
  };
  PendingOutput& results = pending(request.ResultsOutput);
  bool written = results.Write(table.data(), table.size());
  if (withEmitted && written) {
    PendingOutput& emittedOutput = pending(request.EmittedOutput);
    written = emittedOutput.Write(emittedTable.data(), emittedTable.size());
  }
  if (!request.DynamicalVariablesOutput.empty() && written && !Stopped(request))
    written = CopyRecords(request, kept, pending(request.DynamicalVariablesOutput), error);
  // Every output is brought to disk before the first rename, so a full disk is noticed while the
  // existing files are still untouched.
  for (const auto& output : outputs) {
    if (!written || Stopped(request)) break;
    if (!output->Finish()) written = false;
    if (!written) error = "cannot write " + output->Name();
  }
  // Tested before written, so a signal takes precedence over an error text set earlier. This is
  // the last look at the flag; a later signal does not interrupt the renames.
  if (Stopped(request)) {
    if (failure != nullptr) *failure = MergeFailure::Interrupted;
    error = "stopped by a signal; nothing was written";
    return false;
  }
  if (!written) {
    // CopyRecords and a failed Finish have set the error, but a failed Write has not. No further
    // output is opened after that one, so the last in the list is the one that failed.
    if (error.empty()) error = "cannot write " + outputs.back()->Name();
    return false;
  }
  // The results table, with its end line, takes its name last.
  for (auto output = outputs.rbegin(); output != outputs.rend(); ++output) {
    // The results table was put into outputs first, so the reverse walk reaches it when the other
    // files already have their names.
    if (!(*output)->Keep()) {
      error = "cannot write " + (*output)->Name();
      return false;
    }
  }
  return true;
}

}  // namespace zanth::merge
