// A zanth-run in a folder of its own and what it leaves there: its result, STATS.TXT, the
// dynamical-variables file and the results and emitted tables (each empty when the run
// wrote none under the name results.csv or emitted.csv).
#pragma once

#include <utility>

#include "CsvTable.h"
#include "SimulationInputs.h"
#include "TempDir.h"
#include "ZanthRunProcess.h"

namespace zanth::testing {

struct ZanthRunOutputs {
  ZanthRunResult result;
  std::string stats, dynamicalVariables;
  CsvTable results, emitted;
};

inline ZanthRunOutputs RunZanthAndRead(ZanthRunOptions options) {
  const std::filesystem::path dir = options.workDir;
  ZanthRunOutputs out;
  out.result = RunZanth(std::move(options));
  out.stats = ReadFile(dir / "STATS.TXT");
  out.dynamicalVariables = ReadFile(dir / "dynvars.znt");
  out.results = ReadCsvTable(ReadFile(dir / "results.csv"));
  out.emitted = ReadCsvTable(ReadFile(dir / "emitted.csv"));
  return out;
}

// zanth-run on `inputs` written into a folder of its own, `options` before the five files.
inline ZanthRunOutputs RunZanthOn(const SimulationInputs& inputs, std::vector<std::string> options,
                                  std::vector<std::string> environment = {}) {
  TempDir dir;
  const SimulationFiles f = inputs.Write(dir);
  options.insert(options.end(),
                 {f.ProjectileFile, f.TargetFile, f.ModelFile, f.RunFile, f.ImpactFile});
  return RunZanthAndRead(
      {.args = std::move(options), .workDir = dir.path(), .environment = std::move(environment)});
}

}  // namespace zanth::testing
