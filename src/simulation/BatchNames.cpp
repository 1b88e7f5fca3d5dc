/*
 * Points relative input names of batch items at the batch file's folder when stat finds nothing
 * under them from the current folder but does find the joined path.
 */
#include "simulation/BatchNames.h"

#include <sys/stat.h>

#include <filesystem>

namespace zanth {

namespace {

// A name with an embedded NUL counts as absent, since stat would test only the part before it.
bool Exists(const std::string& name) {
  struct stat info {};
  return name.find('\0') == std::string::npos && ::stat(name.c_str(), &info) == 0;
}

}  // namespace

void FindBatchInputs(std::vector<BatchItem>& items, const std::string& batchFile) {
  const std::filesystem::path folder = std::filesystem::path(batchFile).parent_path();
  // A bare batch file name has no parent path, so there is no second folder to try.
  if (folder.empty()) return;
  for (BatchItem& item : items) {
    for (std::string* name :
         {&item.Files.ProjectileFile, &item.Files.TargetFile, &item.Files.ModelFile,
          &item.Files.RunFile, &item.Files.ImpactFile}) {
      if (name->empty() || name->front() == '/' || Exists(*name)) continue;
      const std::string beside = (folder / *name).string();
      if (Exists(beside)) *name = beside;
    }
  }
}

}  // namespace zanth
