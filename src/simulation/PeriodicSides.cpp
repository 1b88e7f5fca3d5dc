#include "simulation/PeriodicSides.h"

#include <cmath>
#include <string>

#include "engine/Constants.h"
#include "engine/LateralTiling.h"
#include "engine/NumberFormats.h"
#include "inputs/InputProblems.h"
#include "inputs/TargetFile.h"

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

// The cell the run asks for (Å): the given lengths, or the target's own period; then
// held against the cut-off and the target. False after the refusal.
bool ChooseCheckedCell(SimulationState& state, const std::vector<TargetSite>& asRead,
                       LateralCell& cell) {
  const BoundaryOptions& sides = state.Boundaries;
  std::string reason;
  if (!sides.PeriodFromTarget) {
    cell = CellAround(asRead, sides.PeriodX * c::AngstromsPerMetre,
                      sides.PeriodY * c::AngstromsPerMetre);
  } else if (!FindTargetPeriod(asRead, cell, reason)) {
    return Refuse(state, ": No lateral period found in the target", state.Files.TargetFile, 0,
                  "periodic auto: " + reason);
  }
  const double cutoff = state.Model.CutoffRadius * c::AngstromsPerMetre;
  if (!(cell.X >= 2 * cutoff && cell.Y >= 2 * cutoff)) {
    return Refuse(state, ": Lateral period shorter than twice the cut-off", state.Files.RunFile, 0,
                  "the lateral period of " + PeriodText(cell) +
                      " is shorter than twice the cut-off radius of " + FormatFixed(cutoff, 3) +
                      " A, so that an atom would meet two images of one neighbour");
  }
  const TilingMismatch mismatch = CheckTiling(asRead, cell);
  if (mismatch.Atom == 0) return true;
  return Refuse(state, ": Target does not tile with the lateral period " + PeriodText(cell),
                state.Files.TargetFile, mismatch.Atom,
                "the target does not tile with the lateral period of " + PeriodText(cell) + ": " +
                    mismatch.Reason);
}

// Whole periods that bring v (Å) into [low, low + length).
double PeriodsToCell(double v, double low, double length) { return std::floor((v - low) / length); }

}  // namespace

bool CheckPeriodicSides(SimulationState& state) {
  if (!state.Boundaries.PeriodicSides) return true;
  std::vector<TargetSite> sites;
  std::string unread;
  if (!ReadTargetSites(state.Files.TargetFile, sites, unread)) return true;
  LateralCell cell;
  return ChooseCheckedCell(state, sites, cell);
}

bool SetUpPeriodicSides(SimulationState& state, const std::vector<TargetSite>& asRead) {
  state.Period = LateralPeriod{};
  if (!state.Boundaries.PeriodicSides || asRead.empty()) return true;
  LateralCell cell;
  if (!ChooseCheckedCell(state, asRead, cell)) return false;

  state.Period.X = cell.X * c::MetresPerAngstrom;
  state.Period.Y = cell.Y * c::MetresPerAngstrom;
  state.Period.OriginX = cell.OriginX * c::MetresPerAngstrom;
  state.Period.OriginY = cell.OriginY * c::MetresPerAngstrom;
  // The impact point, atom 1 as read plus the offset, is where the projectile's line of
  // flight meets atom 1's height: an offset that reaches beyond the target meets its image.
  state.PosX[0] -=
      PeriodsToCell(asRead[0].X + state.ImpactX, cell.OriginX, cell.X) * state.Period.X;
  state.PosY[0] -=
      PeriodsToCell(asRead[0].Y + state.ImpactY, cell.OriginY, cell.Y) * state.Period.Y;
  if (state.Program.VerboseMode) {
    SendLog(state, ": Periodic sides: lateral period " + PeriodText(cell) + ", corner at (" +
                       FormatFixed(cell.OriginX, 3) + ", " + FormatFixed(cell.OriginY, 3) + ") A");
  }
  return true;
}

}  // namespace zanth
