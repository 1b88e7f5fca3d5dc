#include "simulation/ImpactSlice.h"

#include <sys/stat.h>

#include "engine/RandomJump.h"
#include "inputs/ProjectileFile.h"

namespace zanth {

bool EnterImpactSlice(SimulationState& state, TextFileReader& impactFile, const ImpactSlice& slice,
                      ImpactProgress& progress) {
  // The whole run reads a line, runs its trajectory, then stops if the file is at its
  // end; a line that does not read stops it at that impact point.
  for (uint64_t point = 1; point < slice.First; ++point) {
    const bool readable = ReadImpactPoint(state, impactFile) == 0;
    if (!readable || NoImpactPointLeft(impactFile)) {
      progress.BeyondWholeRun = true;
      progress.WholeRunLast = point;
      return false;
    }
  }
  // RunCount is 16 bits in the records; a whole run wraps it the same way.
  state.RunCount = static_cast<uint16_t>(slice.First - 1);
  state.FirstRun = static_cast<uint16_t>(slice.First);
  state.Trajectory = slice.First - 1;
  state.FirstTrajectory = slice.First;
  const uint64_t draws = (slice.First - 1) * UniformDrawsPerTrajectory(state.AtomCount, false);
  state.Program.Random.Seed = AdvanceUniformRandom(state.Program.Random.Seed, draws);
  return true;
}

uint64_t CountImpactPoints(const std::string& fileName, const ImpactSlice& slice) {
  struct stat info {};
  if (::stat(fileName.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  TextFileReader file;
  file.OpenForReading(fileName);
  if (file.TakeStatus() != 0) return 0;
  uint64_t points = 0;
  for (;;) {
    ++points;
    file.ReadReal();
    file.ReadReal();
    file.SkipLine();
    if (file.TakeStatus() != 0 || NoImpactPointLeft(file)) break;
  }
  file.CloseInput();
  if (points < slice.First) return 0;
  const uint64_t left = points - slice.First + 1;
  return slice.Count != 0 && slice.Count < left ? slice.Count : left;
}

uint64_t RunsInSimulation(const TrajectoryBookkeeping& bookkeeping) {
  return bookkeeping.Trajectory - bookkeeping.FirstTrajectory + 1;
}

}  // namespace zanth
