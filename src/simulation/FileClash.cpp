#include "simulation/FileClash.h"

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
  for (int hops = 0; hops < MaxLinkHops && fs::is_symlink(fs::symlink_status(path, error));
       ++hops) {
    const fs::path target = fs::read_symlink(path, error);
    if (error) break;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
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

bool IsSameFile(const std::string& first, const std::string& second) {
  const std::string a = VisibleName(first);
  const std::string b = VisibleName(second);
  if (a.empty() || b.empty()) return false;
  std::error_code error;
  if (fs::is_character_file(a, error) || fs::is_character_file(b, error)) return false;
  if (ResolvedPath(a) == ResolvedPath(b)) return true;
  // Hard links, bind mounts: one device and inode under two paths.
  return fs::equivalent(a, b, error) && !error;
}

std::optional<FileClash> FindFileClash(const std::vector<FileRole>& inputs,
                                       const std::vector<FileRole>& outputs) {
  for (std::size_t k = 0; k < outputs.size(); ++k) {
    for (const FileRole& input : inputs) {
      if (IsSameFile(outputs[k].Name, input.Name)) return FileClash{outputs[k], input};
    }
    for (std::size_t earlier = 0; earlier < k; ++earlier) {
      if (IsSameFile(outputs[k].Name, outputs[earlier].Name)) {
        return FileClash{outputs[k], outputs[earlier]};
      }
    }
  }
  return std::nullopt;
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
                                             const std::vector<FileRole>& tables) {
  std::vector<FileRole> inputs = SimulationInputRoles(files);
  inputs.insert(inputs.end(), moreInputs.begin(), moreInputs.end());
  // In the order they are first written: the tables before anything runs.
  std::vector<FileRole> outputs = tables;
  for (const FileRole& data : DataFileRoles(files)) outputs.push_back(data);
  outputs.push_back(StatsFileRole());
  return FindFileClash(inputs, outputs);
}

std::optional<FileClash> FindBatchItemClash(const std::vector<BatchItem>& items, std::size_t k,
                                            const std::string& batchFile,
                                            const std::vector<FileRole>& tables) {
  if (auto clash = FindSimulationClash(items[k].Files, {BatchFileRole(batchFile)}, tables)) {
    return clash;
  }
  return FindFileClash(BatchItemInputRoles(items, k), DataFileRoles(items[k].Files));
}

std::optional<FileClash> FindBatchClash(const std::string& batchFile,
                                        const std::vector<FileRole>& tables) {
  std::vector<FileRole> outputs = tables;
  outputs.push_back(StatsFileRole());
  return FindFileClash({BatchFileRole(batchFile)}, outputs);
}

std::string DescribeClash(const FileClash& clash) {
  return Quoted(clash.Output) + " is the same file as " + Quoted(clash.Other);
}

std::optional<std::string> BatchItemSkipReason(const std::vector<BatchItem>& items, std::size_t k,
                                               const std::string& batchFile,
                                               const std::vector<FileRole>& tables) {
  if (const std::string* missing = FirstUnspecifiedInput(items[k]))
    return "input file \"" + *missing + "\" not found";
  if (const auto clash = FindBatchItemClash(items, k, batchFile, tables))
    return DescribeClash(*clash);
  return std::nullopt;
}

}  // namespace zanth
