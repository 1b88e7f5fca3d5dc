// No output may be an input: before a run writes anything, its output names are checked
// against the files it reads and against each other, so that no table, data file or
// STATS.TXT truncates or appends to a file that the run, or another output, needs.
// Shared by every host: zanth-run, zanth-convert and the main window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/SimulationState.h"
#include "inputs/BatchFile.h"

namespace zanth {

// A file name with the part it plays, as messages name it ("the target file").
struct FileRole {
  std::string Role;
  std::string Name;
};

// An output that is the same file as an input, or as an output before it.
struct FileClash {
  FileRole Output;
  FileRole Other;
};

// True when both names reach one file: the same path once ".", ".." and symbolic links
// are resolved, or the same device and inode. The system sees a name only up to an
// embedded NUL, and so does this test. An empty name names no file. A character device
// (/dev/null) keeps nothing, so writing it twice loses nothing: never the same file here.
bool IsSameFile(const std::string& first, const std::string& second);

// The first output, in the order given, that is the same file as one of the inputs or
// as an output before it.
std::optional<FileClash> FindFileClash(const std::vector<FileRole>& inputs,
                                       const std::vector<FileRole>& outputs);

// The five input files of a simulation.
std::vector<FileRole> SimulationInputRoles(const SimulationFiles& files);

// A batch information file, an input of every item it names.
FileRole BatchFileRole(const std::string& batchFile);

// The input files of a batch's items, each role naming its item ("the target file of
// batch item 2"), but for the item numbered `except` from 0 (none when out of range).
// No item may write over another's input: an earlier item's file would be lost, a later
// item would read an output.
std::vector<FileRole> BatchItemInputRoles(const std::vector<BatchItem>& items,
                                          std::size_t except = SIZE_MAX);

// A simulation's clash: the `tables`, the initial-conditions and dynamical-variables
// files and STATS.TXT (in the current folder) against the five inputs, the
// `moreInputs` (a batch information file) and each other. The initial-conditions and
// dynamical-variables files may not be one file either: each trajectory's initial
// conditions truncate the frames before them.
std::optional<FileClash> FindSimulationClash(const SimulationFiles& files,
                                             const std::vector<FileRole>& moreInputs = {},
                                             const std::vector<FileRole>& tables = {});

// Item `k` (from 0) of a batch: its simulation's clash with the batch information file
// as a further input and the `tables`; then its initial-conditions and
// dynamical-variables files against the other items' inputs. STATS.TXT, which every
// item appends to, is checked at the item that would read it.
std::optional<FileClash> FindBatchItemClash(const std::vector<BatchItem>& items, std::size_t k,
                                            const std::string& batchFile,
                                            const std::vector<FileRole>& tables = {});

// The files a whole batch run writes, the `tables` and STATS.TXT, against its batch
// information file and each other.
std::optional<FileClash> FindBatchClash(const std::string& batchFile,
                                        const std::vector<FileRole>& tables = {});

// "the results table "a.csv" is the same file as the target file "cu.trg"".
std::string DescribeClash(const FileClash& clash);

// Why item `k` (from 0) of a batch is skipped, as every host says it after "Skipped batch
// item N: " (an input "not found", or the clash); none when the item runs.
std::optional<std::string> BatchItemSkipReason(const std::vector<BatchItem>& items, std::size_t k,
                                               const std::string& batchFile,
                                               const std::vector<FileRole>& tables = {});

}  // namespace zanth
