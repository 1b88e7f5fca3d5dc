#include "potentials/ForceStep.h"

#include <algorithm>
#include <cmath>

#include "potentials/PairForce.h"

namespace zanth {

namespace {

struct Vectors {
  double* x;
  double* y;
  double* z;
};

void Clear(std::vector<double>& a, std::size_t count) { std::fill_n(a.data(), count, 0.0); }

// Start-of-step pair forces of every listed pair; pairs beyond the cut-off get 0.
void FirstForcePass(SimulationState& s, int32_t n, const Vectors& force) {
  const PotentialModel& model = s.Model;
  const double rc2 = model.CutoffRadius * model.CutoffRadius;
  const double* x = s.PosX.data();
  const double* y = s.PosY.data();
  const double* z = s.PosZ.data();
  const uint16_t* type = s.AtomType.data();
  PartnerRows& rows = s.Partners;
  for (int32_t i = 0; i <= n; ++i) {
    // Partners are never i itself, so i's sum can stay in registers while the row runs.
    double sumX = force.x[i], sumY = force.y[i], sumZ = force.z[i];
    for (PartnerPair *pair = rows.Row(i), *end = rows.RowEnd(i); pair != end; ++pair) {
      const int32_t k = pair->Partner;
      const double dx = x[i] - x[k], dy = y[i] - y[k], dz = z[i] - z[k];
      const double d2 = dx * dx + dy * dy + dz * dz;
      if (d2 > rc2) {
        pair->ForceX = 0;
        pair->ForceY = 0;
        pair->ForceZ = 0;
        continue;
      }
      const double g = PairForceOverR(model, ClassOfPair(i, k), type[i], type[k], std::sqrt(d2));
      const double fx = dx * g, fy = dy * g, fz = dz * g;
      pair->ForceX = fx;
      pair->ForceY = fy;
      pair->ForceZ = fz;
      sumX += fx;
      sumY += fy;
      sumZ += fz;
      force.x[k] -= fx;
      force.y[k] -= fy;
      force.z[k] -= fz;
    }
    force.x[i] = sumX;
    force.y[i] = sumY;
    force.z[i] = sumZ;
  }
}

// Pair forces at the predicted positions. The start-of-step force stands in for pairs
// whose sum of absolute components does not exceed MinimumForce: re-evaluating them
// costs more than it changes. This also keeps pairs cut off at the start cut off.
void SecondForcePass(SimulationState& s, int32_t n, const Vectors& force) {
  const PotentialModel& model = s.Model;
  const double* x = s.PredX.data();
  const double* y = s.PredY.data();
  const double* z = s.PredZ.data();
  const uint16_t* type = s.AtomType.data();
  const PartnerRows& rows = s.Partners;
  for (int32_t i = 0; i <= n; ++i) {
    double sumX = force.x[i], sumY = force.y[i], sumZ = force.z[i];
    for (const PartnerPair *pair = rows.Row(i), *end = rows.RowEnd(i); pair != end; ++pair) {
      const int32_t k = pair->Partner;
      double fx = pair->ForceX, fy = pair->ForceY, fz = pair->ForceZ;
      if (std::fabs(fx) + std::fabs(fy) + std::fabs(fz) > model.MinimumForce) {
        const Force3 f = PairForce(model, type, i, k, x[i], y[i], z[i], x[k], y[k], z[k]);
        fx = f.X;
        fy = f.Y;
        fz = f.Z;
      }
      sumX += fx;
      sumY += fy;
      sumZ += fz;
      force.x[k] -= fx;
      force.y[k] -= fy;
      force.z[k] -= fz;
    }
    force.x[i] = sumX;
    force.y[i] = sumY;
    force.z[i] = sumZ;
  }
}

}  // namespace

void ForceStep(SimulationState& s, int32_t n, double dt) {
  const auto count = static_cast<std::size_t>(n) + 1;
  for (std::vector<double>* a :
       {&s.ForceX, &s.ForceY, &s.ForceZ, &s.PredForceX, &s.PredForceY, &s.PredForceZ})
    Clear(*a, count);
  const double h2 = dt * dt * 0.5;

  FirstForcePass(s, n, {s.ForceX.data(), s.ForceY.data(), s.ForceZ.data()});

  // Prediction: x_p = x + v·dt + a·dt²/2.
  for (std::size_t i = 0; i < count; ++i) {
    const double q = h2 / s.Mass[i];
    s.PredX[i] = s.VelX[i] * dt + s.PosX[i] + s.ForceX[i] * q;
    s.PredY[i] = s.VelY[i] * dt + s.PosY[i] + s.ForceY[i] * q;
    s.PredZ[i] = s.VelZ[i] * dt + s.PosZ[i] + s.ForceZ[i] * q;
  }

  SecondForcePass(s, n, {s.PredForceX.data(), s.PredForceY.data(), s.PredForceZ.data()});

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
