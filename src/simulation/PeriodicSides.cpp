#include "simulation/PeriodicSides.h"

#include <cmath>
#include <string>

#include "engine/Constants.h"
#include "engine/LateralTiling.h"
#include "engine/NumberFormats.h"
#include "inputs/InputProblems.h"

namespace zanth {

namespace c = constants;

namespace {

std::string PeriodText(const LateralCell& cell) {
  return FormatFixed(cell.X, 3) + " x " + FormatFixed(cell.Y, 3) + " A";
}

// Logs the line, shows the box and names the file's line (0: no one line) to the host.
bool Refuse(SimulationState& state, const std::string& logLine, const std::string& file, int line,
            const std::string& reason) {
  SendLog(state, logLine);
  state.Host.ShowError("Error in " + file +
                       (line > 0 ? " at line " + FormatInteger(line) : std::string()) + ": " +
                       reason + ".");
  ReportInputProblem(state, file, line, reason);
  return false;
}

// The cell the run asks for (Å): the given lengths, or the target's own period.
bool ChooseCell(SimulationState& state, const std::vector<TargetSite>& asRead, LateralCell& cell) {
  const BoundaryOptions& sides = state.Boundaries;
  if (!sides.PeriodFromTarget) {
    cell = CellAround(asRead, sides.PeriodX * c::AngstromsPerMetre,
                      sides.PeriodY * c::AngstromsPerMetre);
    return true;
  }
  std::string reason;
  if (FindTargetPeriod(asRead, cell, reason)) return true;
  return Refuse(state, ": No lateral period found in the target", state.Files.TargetFile, 0,
                "periodic auto: " + reason);
}

// Whole periods that bring v (Å) into [low, low + length).
double PeriodsToCell(double v, double low, double length) { return std::floor((v - low) / length); }

}  // namespace

bool SetUpPeriodicSides(SimulationState& state, const std::vector<TargetSite>& asRead) {
  state.Period = LateralPeriod{};
  if (!state.Boundaries.PeriodicSides || asRead.empty()) return true;

  LateralCell cell;
  if (!ChooseCell(state, asRead, cell)) return false;
  const double cutoff = state.Model.CutoffRadius * c::AngstromsPerMetre;
  if (!(cell.X >= 2 * cutoff && cell.Y >= 2 * cutoff)) {
    return Refuse(state, ": Lateral period shorter than twice the cut-off", state.Files.RunFile, 0,
                  "the lateral period of " + PeriodText(cell) +
                      " is shorter than twice the cut-off radius of " + FormatFixed(cutoff, 3) +
                      " A, so that an atom would meet two images of one neighbour");
  }
  const TilingMismatch mismatch = CheckTiling(asRead, cell);
  if (mismatch.Atom != 0) {
    return Refuse(state, ": Target does not tile with the lateral period " + PeriodText(cell),
                  state.Files.TargetFile, mismatch.Atom,
                  "the target does not tile with the lateral period of " + PeriodText(cell) + ": " +
                      mismatch.Reason);
  }

  state.Period.X = cell.X * c::MetresPerAngstrom;
  state.Period.Y = cell.Y * c::MetresPerAngstrom;
  state.Period.OriginX = cell.OriginX * c::MetresPerAngstrom;
  state.Period.OriginY = cell.OriginY * c::MetresPerAngstrom;
  // The impact point, atom 1 as read plus the offset, is where the projectile's line of
  // flight meets atom 1's height: an offset that reaches beyond the target meets its image.
  const double shiftX =
      PeriodsToCell(asRead[0].X + state.ImpactX, cell.OriginX, cell.X) * state.Period.X;
  const double shiftY =
      PeriodsToCell(asRead[0].Y + state.ImpactY, cell.OriginY, cell.Y) * state.Period.Y;
  state.PosX[0] -= shiftX;
  state.PosY[0] -= shiftY;
  if (state.Program.VerboseMode)
    SendLog(state, ": Periodic sides, lateral period " + PeriodText(cell));
  return true;
}

}  // namespace zanth
