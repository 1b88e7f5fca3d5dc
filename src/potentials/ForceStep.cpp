#include "potentials/ForceStep.h"

#include <algorithm>
#include <cmath>

#include "potentials/PairInteraction.h"
#include "potentials/RowSums.h"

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

// One force pass over all rows: the interaction's passes over the atoms, then each row
// stored and applied to both atoms of its pairs.
void SerialForcePass(ParticleArrays& s, WorkerTeam& one, const PotentialModel& model,
                     Interaction& forces, int32_t n, ForcePass pass, const ForceArrays& force) {
  forces.AtomPasses(s, one, model, n, pass);
  forces.StoreAndApplyRows(s, model, n, pass, force);
}

void SerialForceStep(ParticleArrays& s, WorkerTeam& one, const PotentialModel& model, int32_t n,
                     double dt) {
  Interaction& forces = InteractionOf(model);
  const auto count = static_cast<std::size_t>(n) + 1;
  for (std::vector<double>* a :
       {&s.ForceX, &s.ForceY, &s.ForceZ, &s.PredForceX, &s.PredForceY, &s.PredForceZ})
    Clear(*a, count);
  const double h2 = dt * dt * 0.5;
  SerialForcePass(s, one, model, forces, n, ForcePass::Start,
                  {s.ForceX.data(), s.ForceY.data(), s.ForceZ.data()});
  for (std::size_t i = 0; i < count; ++i) Predict(s, i, dt, h2);
  SerialForcePass(s, one, model, forces, n, ForcePass::Predicted,
                  {s.PredForceX.data(), s.PredForceY.data(), s.PredForceZ.data()});
  for (std::size_t i = 0; i < count; ++i) Correct(s, i, dt);
}

// The pair forces of the worker's rows, stored in the rows and copied for the partners'
// sums.
void StorePairForces(ParticleArrays& s, const PotentialModel& model, const Interaction& forces,
                     IndexRange share, ForcePass pass) {
  forces.StoreRows(s, model, share, pass);
  CopyTransposed(s.Partners, share);
}

// The step of the pair forms on the state's workers: each worker computes the full rows
// of its particles (every pair thus twice, once by each atom's worker) and forms their
// sums in slot order, which is the serial order, then predicts or corrects them. Two
// jobs per step: the predicted positions are all known before the second pass begins,
// and each worker writes only its own particles' rows, sums and positions.
void FullRowForceStep(ParticleArrays& s, WorkerTeam& team, const PotentialModel& model, double dt) {
  const double h2 = dt * dt * 0.5;
  const PartnerRows& rows = s.Partners;
  team.Run([&](int32_t w) {
    const IndexRange share = rows.ParticleShares[w];
    StoreAndSumFullRows(s, model, share, ForcePass::Start,
                        {s.ForceX.data(), s.ForceY.data(), s.ForceZ.data()});
    for (int32_t k = share.Begin; k < share.End; ++k)
      Predict(s, static_cast<std::size_t>(k), dt, h2);
  });
  team.Run([&](int32_t w) {
    const IndexRange share = rows.ParticleShares[w];
    StoreAndSumFullRows(s, model, share, ForcePass::Predicted,
                        {s.PredForceX.data(), s.PredForceY.data(), s.PredForceZ.data()});
    for (int32_t k = share.Begin; k < share.End; ++k) Correct(s, static_cast<std::size_t>(k), dt);
  });
}

// The step on the state's workers for a many-body potential, through the transposed
// copy. Each pair force is computed once, by the worker that owns its row, and each
// particle's sums are formed by one worker in the order of the serial step, so the
// results are those of the serial step to the bit.
// The rebuild's shares cover particles 0..n.
void TransposedForceStep(ParticleArrays& s, WorkerTeam& team, const PotentialModel& model,
                         int32_t n, double dt) {
  Interaction& forces = InteractionOf(model);
  const double h2 = dt * dt * 0.5;
  PartnerRows& rows = s.Partners;
  forces.AtomPasses(s, team, model, n, ForcePass::Start);
  team.Run(
      [&](int32_t w) { StorePairForces(s, model, forces, rows.RowShares[w], ForcePass::Start); });
  team.Run([&](int32_t w) {
    for (int32_t k = rows.ParticleShares[w].Begin; k < rows.ParticleShares[w].End; ++k) {
      SumInSerialOrder(rows, k, s.ForceX[k], s.ForceY[k], s.ForceZ[k]);
      Predict(s, static_cast<std::size_t>(k), dt, h2);
    }
  });
  forces.AtomPasses(s, team, model, n, ForcePass::Predicted);
  team.Run([&](int32_t w) {
    StorePairForces(s, model, forces, rows.RowShares[w], ForcePass::Predicted);
  });
  team.Run([&](int32_t w) {
    for (int32_t k = rows.ParticleShares[w].Begin; k < rows.ParticleShares[w].End; ++k) {
      SumInSerialOrder(rows, k, s.PredForceX[k], s.PredForceY[k], s.PredForceZ[k]);
      Correct(s, static_cast<std::size_t>(k), dt);
    }
  });
}

}  // namespace

void ForceStep(ParticleArrays& particles, WorkerTeam& workers, const PotentialModel& model,
               int32_t n, double dt) {
  if (particles.Partners.Full) {
    FullRowForceStep(particles, workers, model, dt);
  } else if (workers.Size() > 1) {
    TransposedForceStep(particles, workers, model, n, dt);
  } else {
    SerialForceStep(particles, workers, model, n, dt);
  }
}

}  // namespace zanth
