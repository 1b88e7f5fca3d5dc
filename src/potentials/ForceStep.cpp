#include "potentials/ForceStep.h"

#include <algorithm>
#include <cmath>

#include "potentials/PairLoop.h"

namespace zanth {

namespace {

void Clear(std::vector<double>& a, std::size_t count) { std::fill_n(a.data(), count, 0.0); }

// One force pass over all rows, each pair applied at once to both of its atoms.
template <bool Start>
void ForcePass(SimulationState& s, int32_t n, const PairLoopInput& in, const ForceArrays& force) {
  const TargetRowKernel targetRow =
      Start ? ChosenTargetRows().StartApplied : ChosenTargetRows().PredictedApplied;
  PartnerRows& rows = s.Partners;
  ProjectileRow<true, Start>(in, rows.Row(0), rows.RowEnd(0), force);
  for (int32_t i = 1; i <= n; ++i) targetRow(in, i, rows.Row(i), rows.RowEnd(i), force);
}

}  // namespace

void ForceStep(SimulationState& s, int32_t n, double dt) {
  const auto count = static_cast<std::size_t>(n) + 1;
  for (std::vector<double>* a :
       {&s.ForceX, &s.ForceY, &s.ForceZ, &s.PredForceX, &s.PredForceY, &s.PredForceZ})
    Clear(*a, count);
  const double h2 = dt * dt * 0.5;

  const uint16_t* type = s.AtomType.data();
  ForcePass<true>(s, n, PairLoopInput(s.Model, s.PosX.data(), s.PosY.data(), s.PosZ.data(), type),
                  {s.ForceX.data(), s.ForceY.data(), s.ForceZ.data()});

  // Prediction: x_p = x + v·dt + a·dt²/2.
  for (std::size_t i = 0; i < count; ++i) {
    const double q = h2 / s.Mass[i];
    s.PredX[i] = s.VelX[i] * dt + s.PosX[i] + s.ForceX[i] * q;
    s.PredY[i] = s.VelY[i] * dt + s.PosY[i] + s.ForceY[i] * q;
    s.PredZ[i] = s.VelZ[i] * dt + s.PosZ[i] + s.ForceZ[i] * q;
  }

  // The start-of-step force stands in for pairs whose sum of absolute components does
  // not exceed MinimumForce: re-evaluating them costs more than it changes. This also
  // keeps pairs cut off at the start cut off.
  ForcePass<false>(s, n, PairLoopInput(s.Model, s.PredX.data(), s.PredY.data(), s.PredZ.data(), type),
                   {s.PredForceX.data(), s.PredForceY.data(), s.PredForceZ.data()});

  // Correction: x += v·dt + (2a + a')·dt²/6, v += (a + a')·dt/2, a' at the prediction.
  for (std::size_t i = 0; i < count; ++i) {
    const double s6 = dt * dt / (6 * s.Mass[i]);
    const double s2 = dt / (2 * s.Mass[i]);
    s.PosX[i] = s.VelX[i] * dt + s.PosX[i] + (2 * s.ForceX[i] + s.PredForceX[i]) * s6;
    s.PosY[i] = s.VelY[i] * dt + s.PosY[i] + (2 * s.ForceY[i] + s.PredForceY[i]) * s6;
    s.PosZ[i] = s.VelZ[i] * dt + s.PosZ[i] + (2 * s.ForceZ[i] + s.PredForceZ[i]) * s6;
    s.VelX[i] = s.VelX[i] + (s.ForceX[i] + s.PredForceX[i]) * s2;
    s.VelY[i] = s.VelY[i] + (s.ForceY[i] + s.PredForceY[i]) * s2;
    s.VelZ[i] = s.VelZ[i] + (s.ForceZ[i] + s.PredForceZ[i]) * s2;
  }
}

}  // namespace zanth
