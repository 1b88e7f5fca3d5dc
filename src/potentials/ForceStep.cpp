#include "potentials/ForceStep.h"

#include <algorithm>
#include <cmath>

#include "potentials/PairLoop.h"

namespace zanth {

namespace {

void Clear(std::vector<double>& a, std::size_t count) { std::fill_n(a.data(), count, 0.0); }

// Prediction of particle i: x_p = x + v·dt + a·dt²/2.
inline void Predict(ParticleArrays& s, std::size_t i, double dt, double h2) {
  const double q = h2 / s.Mass[i];
  s.PredX[i] = s.VelX[i] * dt + s.PosX[i] + s.ForceX[i] * q;
  s.PredY[i] = s.VelY[i] * dt + s.PosY[i] + s.ForceY[i] * q;
  s.PredZ[i] = s.VelZ[i] * dt + s.PosZ[i] + s.ForceZ[i] * q;
}

// Correction of particle i: x += v·dt + (2a + a')·dt²/6, v += (a + a')·dt/2, a' at the
// prediction.
inline void Correct(ParticleArrays& s, std::size_t i, double dt) {
  const double s6 = dt * dt / (6 * s.Mass[i]);
  const double s2 = dt / (2 * s.Mass[i]);
  s.PosX[i] = s.VelX[i] * dt + s.PosX[i] + (2 * s.ForceX[i] + s.PredForceX[i]) * s6;
  s.PosY[i] = s.VelY[i] * dt + s.PosY[i] + (2 * s.ForceY[i] + s.PredForceY[i]) * s6;
  s.PosZ[i] = s.VelZ[i] * dt + s.PosZ[i] + (2 * s.ForceZ[i] + s.PredForceZ[i]) * s6;
  s.VelX[i] = s.VelX[i] + (s.ForceX[i] + s.PredForceX[i]) * s2;
  s.VelY[i] = s.VelY[i] + (s.ForceY[i] + s.PredForceY[i]) * s2;
  s.VelZ[i] = s.VelZ[i] + (s.ForceZ[i] + s.PredForceZ[i]) * s2;
}

PairLoopInput StartPositions(const ParticleArrays& s, const PotentialModel& model) {
  return PairLoopInput(model, s.PosX.data(), s.PosY.data(), s.PosZ.data(), s.AtomType.data());
}
PairLoopInput PredictedPositions(const ParticleArrays& s, const PotentialModel& model) {
  return PairLoopInput(model, s.PredX.data(), s.PredY.data(), s.PredZ.data(), s.AtomType.data());
}

// One force pass over all rows, each row's pairs applied to both of their atoms once
// the row is stored.
template <bool Start>
void ForcePass(ParticleArrays& s, int32_t n, const PairLoopInput& in, const ForceArrays& force) {
  const TargetRowKernel targetRow = Start ? ChosenTargetRows().Start : ChosenTargetRows().Predicted;
  PartnerRows& rows = s.Partners;
  ProjectileRow<Start>(in, rows.Row(0), rows.RowEnd(0));
  ApplyRow(0, rows.Row(0), rows.RowEnd(0), force);
  for (int32_t i = 1; i <= n; ++i) {
    targetRow(in, i, rows.Row(i), rows.RowEnd(i));
    ApplyRow(i, rows.Row(i), rows.RowEnd(i), force);
  }
}

void SerialForceStep(ParticleArrays& s, const PotentialModel& model, int32_t n, double dt) {
  const auto count = static_cast<std::size_t>(n) + 1;
  for (std::vector<double>* a :
       {&s.ForceX, &s.ForceY, &s.ForceZ, &s.PredForceX, &s.PredForceY, &s.PredForceZ})
    Clear(*a, count);
  const double h2 = dt * dt * 0.5;
  ForcePass<true>(s, n, StartPositions(s, model),
                  {s.ForceX.data(), s.ForceY.data(), s.ForceZ.data()});
  for (std::size_t i = 0; i < count; ++i) Predict(s, i, dt, h2);
  // The start-of-step force stands in for pairs whose sum of absolute components does
  // not exceed MinimumForce: re-evaluating them costs more than it changes. This also
  // keeps pairs cut off at the start cut off.
  ForcePass<false>(s, n, PredictedPositions(s, model),
                   {s.PredForceX.data(), s.PredForceY.data(), s.PredForceZ.data()});
  for (std::size_t i = 0; i < count; ++i) Correct(s, i, dt);
}

// The pair forces of the worker's rows, only stored in the rows.
template <bool Start>
void StorePairForces(ParticleArrays& s, const PairLoopInput& in, IndexRange share) {
  const TargetRowKernel targetRow = Start ? ChosenTargetRows().Start : ChosenTargetRows().Predicted;
  PartnerRows& rows = s.Partners;
  int32_t i = share.Begin;
  if (i == 0 && i < share.End) {
    ProjectileRow<Start>(in, rows.Row(0), rows.RowEnd(0));
    ++i;
  }
  for (; i < share.End; ++i) targetRow(in, i, rows.Row(i), rows.RowEnd(i));
  // The copy for the partners' sums.
  for (int32_t e = rows.RowStart[share.Begin]; e < rows.RowStart[share.End]; ++e) {
    const PartnerPair& pair = rows.Pairs[static_cast<std::size_t>(e)];
    rows.EarlierForces[static_cast<std::size_t>(rows.TransposedSlot[static_cast<std::size_t>(e)])] =
        {pair.ForceX, pair.ForceY, pair.ForceZ};
  }
}

// Particle k's total force in the serial order: from +0.0, the pairs of earlier rows
// subtracted in increasing row order, then the pairs of its own row added in slot order.
inline void SumInSerialOrder(const PartnerRows& rows, int32_t k, double& x, double& y, double& z) {
  double sx = 0, sy = 0, sz = 0;
  const PairForce3* earlier = rows.EarlierForces.data() + rows.EarlierStart[k];
  const PairForce3* const earlierEnd = rows.EarlierForces.data() + rows.EarlierStart[k + 1];
  for (; earlier != earlierEnd; ++earlier) {
    sx -= earlier->X;
    sy -= earlier->Y;
    sz -= earlier->Z;
  }
  for (const PartnerPair *pair = rows.Row(k), *end = rows.RowEnd(k); pair != end; ++pair) {
    sx += pair->ForceX;
    sy += pair->ForceY;
    sz += pair->ForceZ;
  }
  x = sx;
  y = sy;
  z = sz;
}

// The same step on the state's workers. Each pair force is computed once, by the
// worker that owns its row, and each particle's sums are formed by one worker in the
// order of the serial step, so the results are those of the serial step to the bit.
// The rebuild's shares cover particles 0..n, so n is not needed here.
void ThreadedForceStep(ParticleArrays& s, const PotentialModel& model, double dt) {
  const double h2 = dt * dt * 0.5;
  PartnerRows& rows = s.Partners;
  WorkerTeam& team = s.Workers;
  const PairLoopInput start = StartPositions(s, model);
  team.Run([&](int32_t w) { StorePairForces<true>(s, start, rows.RowShares[w]); });
  team.Run([&](int32_t w) {
    for (int32_t k = rows.ParticleShares[w].Begin; k < rows.ParticleShares[w].End; ++k) {
      SumInSerialOrder(rows, k, s.ForceX[k], s.ForceY[k], s.ForceZ[k]);
      Predict(s, static_cast<std::size_t>(k), dt, h2);
    }
  });
  const PairLoopInput predicted = PredictedPositions(s, model);
  team.Run([&](int32_t w) { StorePairForces<false>(s, predicted, rows.RowShares[w]); });
  team.Run([&](int32_t w) {
    for (int32_t k = rows.ParticleShares[w].Begin; k < rows.ParticleShares[w].End; ++k) {
      SumInSerialOrder(rows, k, s.PredForceX[k], s.PredForceY[k], s.PredForceZ[k]);
      Correct(s, static_cast<std::size_t>(k), dt);
    }
  });
}

}  // namespace

void ForceStep(ParticleArrays& particles, const PotentialModel& model, int32_t n, double dt) {
  if (particles.Workers.Size() > 1) {
    ThreadedForceStep(particles, model, dt);
  } else {
    SerialForceStep(particles, model, n, dt);
  }
}

}  // namespace zanth
