// A zanth-run in a folder of its own and what it leaves there: its result, STATS.TXT, the
// dynamical-variables file and the results and emitted tables (each empty when the run
// wrote none under the name results.csv or emitted.csv).
#pragma once

#include <utility>

#include "CsvTable.h"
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

}  // namespace zanth::testing
