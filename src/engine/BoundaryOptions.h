// The boundary options of a run (its run file's option lines). All off by default: an
// open slab with a free bottom, started from the model file's displacements at rest,
// its partner rows rebuilt on the fixed schedule.
#pragma once

#include <cmath>
#include <cstdint>

namespace zanth {

struct BoundaryOptions {
  // `periodic auto` or `periodic LX LY`: the sides repeat with the lateral period.
  bool PeriodicSides = false;
  bool PeriodFromTarget = false;    // auto: the target's surface-cell repeats
  double PeriodX = 0, PeriodY = 0;  // m, as given (auto: found at the target's set-up)

  // `border WIDTH TEMPERATURE [fixed LAYERS]`: the atoms within WIDTH of the bottom (and
  // of open sides) coupled to a heat bath, the lowest LAYERS held fixed.
  bool DampedBorder = false;
  double BorderWidth = 0;        // m
  double BorderTemperature = 0;  // K
  int32_t FixedLayers = 0;

  // `thermal TEMPERATURE`: every impact on a crystal equilibrated at the temperature.
  bool ThermalStart = false;
  double ThermalTemperature = 0;  // K

  // `rebuild-on-displacement`: the rows rebuilt as soon as an atom has moved half the skin.
  bool RebuildOnDisplacement = false;
};

// The lateral period the partner search and the force passes apply (the minimum image),
// set at the target's set-up; zero lengths on open sides. The integrator never wraps a
// position: what shows a position in the cell (the graph window, the emitted atoms'
// origins) wraps it into [Origin, Origin + length), the cell that holds the target.
struct LateralPeriod {
  double X = 0, Y = 0;              // m
  double OriginX = 0, OriginY = 0;  // m, the cell's lower corner
  bool Periodic() const { return X > 0; }
  double WrapX(double x) const { return Wrapped(x, OriginX, X); }
  double WrapY(double y) const { return Wrapped(y, OriginY, Y); }
  // v moved by whole lengths into [low, low + length).
  static double Wrapped(double v, double low, double length) {
    return v - length * std::floor((v - low) / length);
  }
};

}  // namespace zanth
