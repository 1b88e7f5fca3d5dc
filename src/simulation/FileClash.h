// No output may be an input: before a run writes anything, its output names are checked
// against the files it reads and against each other, so that no table, data file or
// STATS.TXT truncates or appends to a file that the run, or another output, needs.
// Shared by every host: zanth-run, zanth-convert and the main window.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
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

// What identifies a file to the checks: the absolute path that a write reaches once
// ".", ".." and symbolic links are resolved (a link at the end followed even when its
// target does not exist yet) and, where the file exists, its device and inode (hard
// links, bind mounts). The system sees a name only up to an embedded NUL, and so do
// the keys. An empty name names no file; a character device (/dev/null) keeps nothing,
// so writing it twice loses nothing: both are ignored.
struct FileKey {
  bool Ignored = true;
  std::string Path;
  bool Exists = false;
  dev_t Device = 0;
  ino_t Inode = 0;
};

// Each name resolved once into its key, however often it is asked for: the checks of a
// batch of N items take time in proportion to N.
class FileKeys {
 public:
  const FileKey& Of(const std::string& name);

 private:
  std::unordered_map<std::string, FileKey> keys_;
};

// Files by key, each with its role and owner (a batch item's number from 0): the first
// entry, in the order added, with the path or the device and inode of a key.
class ClashIndex {
 public:
  void Add(const FileKey& key, FileRole role, std::size_t owner = SIZE_MAX);
  // nullptr when no entry has the key, or only entries of the owner `except`.
  const FileRole* First(const FileKey& key, std::size_t except = SIZE_MAX - 1) const;

 private:
  struct Entry {
    FileRole Role;
    std::size_t Owner;
  };
  struct InodeHash {
    std::size_t operator()(const std::pair<dev_t, ino_t>& id) const {
      return std::hash<uint64_t>()(static_cast<uint64_t>(id.first) * 0x9E3779B97F4A7C15ULL ^
                                   static_cast<uint64_t>(id.second));
    }
  };
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::vector<std::size_t>> byPath_;
  std::unordered_map<std::pair<dev_t, ino_t>, std::vector<std::size_t>, InodeHash> byInode_;
};

// True when both names have one key's path, or its device and inode.
bool IsSameFile(const std::string& first, const std::string& second);

// The first output, in the order given, that is the same file as one of the inputs or
// as an output before it.
std::optional<FileClash> FindFileClash(const std::vector<FileRole>& inputs,
                                       const std::vector<FileRole>& outputs);
std::optional<FileClash> FindFileClash(const std::vector<FileRole>& inputs,
                                       const std::vector<FileRole>& outputs, FileKeys& keys);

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
std::optional<FileClash> FindSimulationClash(const SimulationFiles& files,
                                             const std::vector<FileRole>& moreInputs,
                                             const std::vector<FileRole>& tables, FileKeys& keys);

// Item `k` (from 0) of a batch: its simulation's clash with the batch information file
// as a further input and the `tables`; then its initial-conditions and
// dynamical-variables files against the other items' inputs. STATS.TXT, which every
// item appends to, is checked at the item that would read it.
std::optional<FileClash> FindBatchItemClash(const std::vector<BatchItem>& items, std::size_t k,
                                            const std::string& batchFile,
                                            const std::vector<FileRole>& tables = {});

// FindBatchItemClash for every item of one batch, each name resolved once and the
// items' inputs indexed once: a batch's checks in time proportional to its items.
class BatchClashCheck {
 public:
  BatchClashCheck(const std::vector<BatchItem>& items, const std::string& batchFile,
                  const std::vector<FileRole>& tables = {});
  std::optional<FileClash> ItemClash(std::size_t k);

 private:
  const std::vector<BatchItem>& items_;
  std::string batchFile_;
  std::vector<FileRole> tables_;
  FileKeys keys_;
  ClashIndex itemInputs_;
};

// The files a whole batch run writes, the `tables` and STATS.TXT, against its batch
// information file and each other.
std::optional<FileClash> FindBatchClash(const std::string& batchFile,
                                        const std::vector<FileRole>& tables = {});

// "the results table "a.csv" is the same file as the target file "cu.trg"".
std::string DescribeClash(const FileClash& clash);

// Why an output of the simulation (the initial-conditions and dynamical-variables
// files, STATS.TXT) cannot take its records, checked before anything is written: it is
// a FIFO or a socket (a write would wait for a reader, for ever if none comes), or
// another program is writing it (a data file whose writer holds its advisory lock). Empty when each
// is fine or does not exist yet; a folder or a device that refuses writes only loses
// that output, said as the run writes it.
std::string DescribeUnusableOutput(const SimulationFiles& files);

// Why item `k` (from 0) of a batch is skipped, as every host says it after "Skipped batch
// item N: " (an input "not found", or the clash); none when the item runs.
// An output of the item that cannot take its records (DescribeUnusableOutput) skips it
// too.
std::optional<std::string> BatchItemSkipReason(const std::vector<BatchItem>& items, std::size_t k,
                                               const std::string& batchFile,
                                               const std::vector<FileRole>& tables = {});
// The same from one check of the whole batch, for all its items in linear time.
std::optional<std::string> BatchItemSkipReason(const std::vector<BatchItem>& items, std::size_t k,
                                               BatchClashCheck& clashes);

}  // namespace zanth
