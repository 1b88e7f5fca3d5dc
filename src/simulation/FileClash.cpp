/*
 * Finds out, before anything is written, whether an output would land on a file that is read or
 * written under another role, and words the reason. FileKeys turns names into keys, ClashIndex
 * gathers keys with their roles, and FindFileClash walks the outputs against the inputs and the
 * outputs before them. The simulation and batch checks mainly build those role lists; their order
 * decides which clash is reported. Keys are cached at first lookup, so a FileKeys object keeps
 * judging a name by what the file system held then.
 */
#include "simulation/FileClash.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "simulation/Simulation.h"

namespace zanth {

namespace {

namespace fs = std::filesystem;

// As many links in a row as Linux follows before it gives up (ELOOP).
constexpr int MaxLinkHops = 40;

// The name as the system sees it: up to an embedded NUL.
std::string VisibleName(const std::string& name) { return name.substr(0, name.find('\0')); }

// The absolute path that a write to the name reaches. A link at the end is followed even
// when its target does not exist yet, since writing it creates that target; links before
// it, "." and ".." are resolved as far as the folders exist.
fs::path ResolvedPath(const std::string& name) {
  std::error_code error;
  fs::path path = fs::absolute(name, error);
  if (error) return fs::path(name).lexically_normal();
  // symlink_status looks at the link itself, so a link to a file not yet created is still
  // followed: with out.dat linked to new.dat, the path becomes that of new.dat. The hop limit ends
  // a ring of links.
  for (int hops = 0; hops < MaxLinkHops && fs::is_symlink(fs::symlink_status(path, error));
       ++hops) {
    const fs::path target = fs::read_symlink(path, error);
    if (error) break;
    // A relative target counts from the folder that holds the link, not from the current folder.
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  // weakly_canonical resolves the part of the path that exists and normalises the rest by its
  // text, so an output still to be created gets a comparable path too.
  const fs::path resolved = fs::weakly_canonical(path, error);
  return error ? path.lexically_normal() : resolved;
}

FileRole StatsFileRole() { return {"the simulation record", StatsFile}; }

std::string Quoted(const FileRole& file) { return file.Role + " \"" + file.Name + "\""; }

// The output data files of a simulation, in the order they are first written.
std::vector<FileRole> DataFileRoles(const SimulationFiles& files) {
  return {{"the initial-conditions file", files.InitialConditionsFile},
          {"the dynamical-variables file", files.DynamicalVariablesFile}};
}

}  // namespace

const FileKey& FileKeys::Of(const std::string& name) {
  // The cache is keyed by the name as written: "a.trg" and "./a.trg" have two entries, whose paths
  // come out equal.
  const auto known = keys_.find(name);
  if (known != keys_.end()) return known->second;
  FileKey key;
  const std::string visible = VisibleName(name);
  struct stat info {};
  const bool exists = !visible.empty() && ::stat(visible.c_str(), &info) == 0;
  key.Ignored = visible.empty() || (exists && S_ISCHR(info.st_mode));
  if (!key.Ignored) {
    key.Path = ResolvedPath(visible).string();
    // Device and Inode mean something only with Exists set; compared without it, all files still
    // to be created could look like one.
    key.Exists = exists;
    key.Device = info.st_dev;
    key.Inode = info.st_ino;
  }
  // An unordered_map keeps its elements in place when it grows, so a returned reference stays good
  // while further names are looked up.
  return keys_.emplace(name, std::move(key)).first->second;
}

// Entry numbers grow with each call, so every list in byPath_ and byInode_ is in ascending order,
// which First relies on.
void ClashIndex::Add(const FileKey& key, FileRole role, std::size_t owner) {
  if (key.Ignored) return;
  const std::size_t entry = entries_.size();
  entries_.push_back({std::move(role), owner});
  byPath_[key.Path].push_back(entry);
  if (key.Exists) byInode_[{key.Device, key.Inode}].push_back(entry);
}

// The first entry in each list not owned by `except` is that list's earliest, and the smaller of
// the two numbers wins: path list {4} and inode list {1, 4} give entry 1, or entry 4 when entry 1
// belongs to `except`. Entries added without an owner carry SIZE_MAX while `except` defaults to
// SIZE_MAX - 1, so the defaults exclude nothing.
const FileRole* ClashIndex::First(const FileKey& key, std::size_t except) const {
  if (key.Ignored) return nullptr;
  std::size_t best = SIZE_MAX;
  auto earliest = [&](const std::vector<std::size_t>& entries) {
    for (const std::size_t entry : entries) {
      if (entries_[entry].Owner == except) continue;
      best = std::min(best, entry);
      return;
    }
  };
  if (const auto at = byPath_.find(key.Path); at != byPath_.end()) earliest(at->second);
  if (key.Exists) {
    if (const auto at = byInode_.find({key.Device, key.Inode}); at != byInode_.end())
      earliest(at->second);
  }
  // The pointer goes into entries_, so a later Add may invalidate it.
  return best == SIZE_MAX ? nullptr : &entries_[best].Role;
}

// Ignored names match nothing, not even themselves: two empty names, or /dev/null given twice,
// yield false.
bool IsSameFile(const std::string& first, const std::string& second) {
  FileKeys keys;
  ClashIndex index;
  index.Add(keys.Of(first), {"", first});
  return index.First(keys.Of(second)) != nullptr;
}

// Inputs are not compared with each other, since reading one file twice does no harm. An output
// that matches both an input and an earlier output is reported against the input.
std::optional<FileClash> FindFileClash(const std::vector<FileRole>& inputs,
                                       const std::vector<FileRole>& outputs, FileKeys& keys) {
  ClashIndex readFiles, writtenFiles;
  for (const FileRole& input : inputs) readFiles.Add(keys.Of(input.Name), input);
  for (const FileRole& output : outputs) {
    const FileKey& key = keys.Of(output.Name);
    if (const FileRole* input = readFiles.First(key)) return FileClash{output, *input};
    if (const FileRole* earlier = writtenFiles.First(key)) return FileClash{output, *earlier};
    // Added only after both lookups, or the output would clash with itself.
    writtenFiles.Add(key, output);
  }
  return std::nullopt;
}

std::optional<FileClash> FindFileClash(const std::vector<FileRole>& inputs,
                                       const std::vector<FileRole>& outputs) {
  FileKeys keys;
  return FindFileClash(inputs, outputs, keys);
}

std::vector<FileRole> SimulationInputRoles(const SimulationFiles& files) {
  return {{"the projectile file", files.ProjectileFile},
          {"the target file", files.TargetFile},
          {"the model file", files.ModelFile},
          {"the run file", files.RunFile},
          {"the impact-point file", files.ImpactFile}};
}

FileRole BatchFileRole(const std::string& batchFile) {
  return {"the batch information file", batchFile};
}

// `except` counts from 0 but the role text from 1: items[1] is called "batch item 2".
std::vector<FileRole> BatchItemInputRoles(const std::vector<BatchItem>& items, std::size_t except) {
  std::vector<FileRole> roles;
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (k == except) continue;
    for (FileRole input : SimulationInputRoles(items[k].Files)) {
      input.Role += " of batch item " + std::to_string(k + 1);
      roles.push_back(std::move(input));
    }
  }
  return roles;
}

std::optional<FileClash> FindSimulationClash(const SimulationFiles& files,
                                             const std::vector<FileRole>& moreInputs,
                                             const std::vector<FileRole>& tables, FileKeys& keys) {
  std::vector<FileRole> inputs = SimulationInputRoles(files);
  inputs.insert(inputs.end(), moreInputs.begin(), moreInputs.end());
  // In the order they are first written: the tables before anything runs.
  std::vector<FileRole> outputs = tables;
  // StatsFile comes last, so a data file of that name is reported as the `Other` of the clash,
  // with the simulation record as its `Output`.
  for (const FileRole& data : DataFileRoles(files)) outputs.push_back(data);
  outputs.push_back(StatsFileRole());
  return FindFileClash(inputs, outputs, keys);
}

std::optional<FileClash> FindSimulationClash(const SimulationFiles& files,
                                             const std::vector<FileRole>& moreInputs,
                                             const std::vector<FileRole>& tables) {
  FileKeys keys;
  return FindSimulationClash(files, moreInputs, tables, keys);
}

// The items are held by reference and their inputs indexed here once, so the vector must outlive
// this object and stay unchanged; the batch file name and the tables are copied.
BatchClashCheck::BatchClashCheck(const std::vector<BatchItem>& items, const std::string& batchFile,
                                 const std::vector<FileRole>& tables)
    : items_(items), batchFile_(batchFile), tables_(tables) {
  for (std::size_t k = 0; k < items.size(); ++k) {
    for (FileRole input : SimulationInputRoles(items[k].Files)) {
      input.Role += " of batch item " + std::to_string(k + 1);
      // The key is taken in a statement of its own because the next one moves `input`, and the
      // order in which arguments are evaluated is not fixed.
      const FileKey& key = keys_.Of(input.Name);
      itemInputs_.Add(key, std::move(input), k);
    }
  }
}

std::optional<FileClash> BatchClashCheck::ItemClash(std::size_t k) {
  if (auto clash =
          FindSimulationClash(items_[k].Files, {BatchFileRole(batchFile_)}, tables_, keys_)) {
    return clash;
  }
  // The item's own inputs were covered above, so owner k is passed over and a match names another
  // item's file.
  for (const FileRole& data : DataFileRoles(items_[k].Files)) {
    if (const FileRole* input = itemInputs_.First(keys_.Of(data.Name), k))
      return FileClash{data, *input};
  }
  return std::nullopt;
}

// Indexes the whole batch to answer for one item; a loop over all items should share one
// BatchClashCheck instead.
std::optional<FileClash> FindBatchItemClash(const std::vector<BatchItem>& items, std::size_t k,
                                            const std::string& batchFile,
                                            const std::vector<FileRole>& tables) {
  return BatchClashCheck(items, batchFile, tables).ItemClash(k);
}

std::optional<FileClash> FindBatchClash(const std::string& batchFile,
                                        const std::vector<FileRole>& tables) {
  std::vector<FileRole> outputs = tables;
  outputs.push_back(StatsFileRole());
  return FindFileClash({BatchFileRole(batchFile)}, outputs);
}

std::string DescribeUnusableOutput(const SimulationFiles& files) {
  std::vector<FileRole> outputs = DataFileRoles(files);
  outputs.push_back(StatsFileRole());
  for (const FileRole& output : outputs) {
    struct stat info {};
    const std::string name = VisibleName(output.Name);
    if (name.empty() || ::stat(name.c_str(), &info) != 0) continue;
    if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode))
      return Quoted(output) + " is a FIFO or socket, not a file";
    // STATS.TXT is every run's: its appenders lock it for an append only.
    if (!S_ISREG(info.st_mode) || output.Name == StatsFile) continue;
    // Opened without O_CREAT or O_TRUNC, so the probe neither makes the file nor changes its
    // contents.
    const int descriptor = ::open(name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) continue;  // said when it is written
    // Only EWOULDBLOCK means that another holder has the lock; other failures do not count as
    // busy. errno is read before close can change it, and closing gives up the probe's own lock.
    const bool busy = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(descriptor);
    if (busy) return Quoted(output) + " is being written by another run";
  }
  return "";
}

std::string DescribeClash(const FileClash& clash) {
  return Quoted(clash.Output) + " is the same file as " + Quoted(clash.Other);
}

// The first reason found is returned: a missing input, then a clash, then an unusable output.
// `clashes` must be built from the same items, since k indexes both.
std::optional<std::string> BatchItemSkipReason(const std::vector<BatchItem>& items, std::size_t k,
                                               BatchClashCheck& clashes) {
  if (const std::string* missing = FirstUnspecifiedInput(items[k]))
    return "input file \"" + *missing + "\" not found";
  if (const auto clash = clashes.ItemClash(k)) return DescribeClash(*clash);
  if (std::string unusable = DescribeUnusableOutput(items[k].Files); !unusable.empty())
    return unusable;
  return std::nullopt;
}

std::optional<std::string> BatchItemSkipReason(const std::vector<BatchItem>& items, std::size_t k,
                                               const std::string& batchFile,
                                               const std::vector<FileRole>& tables) {
  BatchClashCheck clashes(items, batchFile, tables);
  return BatchItemSkipReason(items, k, clashes);
}

}  // namespace zanth
