/*
 * Turns the filled simulation state into a block of log lines and, outside batch mode, a yes/no
 * question. ShowParameterSummary sends the lines in a fixed order and leaves the optional boundary
 * lines to ShowBoundaryOptions. Values are stored in SI units and radians and converted just for
 * display, so the state must already hold the run and projectile parameters and the atom count
 * when this is called.
 */
#include "inputs/ParameterSummary.h"

#include <numbers>
#include <string>

#include "engine/Constants.h"
#include "engine/NumberFormats.h"
#include "inputs/ManyBodyChoice.h"

namespace zanth {

namespace c = constants;

namespace {

// Radians to degrees for display, with π at full precision.
double Degrees(double radians) { return radians * 360 * 0.5 / std::numbers::pi; }

// One line for each boundary option chosen in the run file's option lines.
void ShowBoundaryOptions(SimulationState& state) {
  const BoundaryOptions& b = state.Boundaries;
  // Lengths are held in metres but shown in Å: 5e-10 m prints as 5.000.
  const auto angstroms = [](double metres) {
    return FormatFixed(metres * c::AngstromsPerMetre, 3);
  };
  // For `periodic auto` the option reader sets no PeriodX or PeriodY, so the text names the
  // surface cell instead of printing lengths that were not given.
  if (b.PeriodicSides) {
    SendLog(state,
            ":  - Periodic sides: lateral period " +
                (b.PeriodFromTarget ? std::string("from the target's surface cell")
                                    : angstroms(b.PeriodX) + " x " + angstroms(b.PeriodY) + " A"));
  }
  if (b.DampedBorder) {
    // FixedLayers is 0 unless the option line carried `fixed LAYERS`, whose reader refuses counts
    // below 1; at 0 the last clause is dropped.
    SendLog(state,
            ":  - Damped border: " + angstroms(b.BorderWidth) + " A wide at " +
                FormatFixed(b.BorderTemperature, 2) + " K" +
                (b.FixedLayers > 0 ? ", lowest " + FormatInteger(b.FixedLayers) + " layer(s) fixed"
                                   : std::string()));
  }
  if (b.ThermalStart) {
    SendLog(state, ":  - Thermal start: every impact on a crystal equilibrated at " +
                       FormatFixed(b.ThermalTemperature, 2) + " K");
  }
  if (b.RebuildOnDisplacement) {
    SendLog(state,
            ":  - Rebuild on displacement: partner rows rebuilt once an atom moves half the skin");
  }
}

}  // namespace

bool ShowParameterSummary(SimulationState& state) {
  const std::string blank = " ";
  SendLog(state, ":                      ++++ Simulation parameters ++++");
  SendLog(state, blank);
  const std::string period = FormatInteger(state.SamplingPeriod);
  switch (state.SamplingMode) {
    case 1:
      SendLog(state, ": Sampling at termination");
      break;
    case 2:
      SendLog(state,
              ": Sampling periodically (every " + period + " timesteps) but not at termination");
      break;
    case 3:
      SendLog(state, ": Sampling periodically (every " + period + " timesteps) and at termination");
      break;
    // Mode 0, no sampling, ends up here, since ReadRunFile refuses modes above 3. The blank line
    // stands in for the sampling line, so the block keeps its length.
    default:
      SendLog(state, blank);
      break;
  }
  SendLog(state, ": Projectile: " + FormatFixed(state.ProjectileEnergy, 3) + " keV " +
                     state.ProjectileName + "+ (Z=" + FormatInteger(state.ProjectileZ) +
                     ", mass=" + FormatFixed8(state.ProjectileMass) + ")");
  SendLog(state,
          ": Incident angles (deg.): theta = " + FormatFixed(Degrees(state.IncidenceTheta), 2) +
              "; phi = " + FormatFixed(Degrees(state.IncidencePhi), 2));
  SendLog(state, ": Number of atoms in target: " + FormatInteger(state.AtomCount));
  SendLog(state, ": General parameters: ");
  SendLog(state, ":  - Calculations will start with " +
                     FormatFixed(state.InitialTimeStep * c::FemtosecondsPerSecond, 4) +
                     " fs timestep");
  SendLog(state, ":  - Time before compulsory termination: " +
                     FormatFixed(state.TerminationTime * c::FemtosecondsPerSecond, 2) + " fs");
  SendLog(state, ":  - Potential cuts off at " +
                     FormatFixed(state.Model.CutoffRadius * c::AngstromsPerMetre, 3) + " A");
  // The choice is read afresh from the model file, not taken from the state, so the line shows
  // what the file says at this moment. Without a choice no line is logged.
  const ManyBodyLineReading manyBody = ReadManyBodyLine(state.Files.ModelFile);
  if (manyBody.Choice) {
    SendLog(state, ":  - Target atoms: " + manyBody.Choice->StyleWord + " potential " +
                       manyBody.Choice->File);
  }
  if (state.Model.ExactPredictor) {
    SendLog(state, ":  - Exact predictor: every pair re-evaluated at the predicted positions");
  }
  ShowBoundaryOptions(state);
  SendLog(state, ":  - Max. No. of collision partners = " + FormatInteger(state.MaxPartners));
  SendLog(state, blank);
  SendLog(state, ": ==> Ready to run calculations in earnest.");

  // False means go on, so a batch run proceeds without waiting for an answer.
  if (state.BatchMode) return false;
  // Negated because a yes must come back as false, the value that lets the run start.
  return !state.Host.Confirm("Proceed with simulation(s) now?");
}

}  // namespace zanth
