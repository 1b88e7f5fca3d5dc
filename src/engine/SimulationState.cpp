/*
 * Sizes, zeroes and frees the storage of one simulation, and sends its log lines to the host.
 * Particle arrays get one element more than there are target atoms, since index 0 is the
 * projectile. For the partner rows the workers are started first: the number that really started,
 * not the number asked for, sets how many shares and how much search workspace are laid out.
 */
#include "engine/SimulationState.h"

#include <string>

#include "engine/Constants.h"
#include "engine/PartnerPacking.h"

namespace zanth {

void SendLog(SimulationState& state, std::string_view text) {
  // substr clamps the count, so a shorter or empty text goes through whole.
  state.LogText.assign(text.substr(0, constants::LogLineLength));
  state.Host.LogLine(state.LogText);
}

void AllocateParticleArrays(ParticleArrays& p, int32_t n) {
  const std::size_t size = static_cast<std::size_t>(n) + 1;
  p.AtomCount = n;
  for (std::vector<double>* array :
       {&p.PosX, &p.PosY, &p.PosZ, &p.VelX, &p.VelY, &p.VelZ, &p.ForceX, &p.ForceY, &p.ForceZ,
        &p.PredForceX, &p.PredForceY, &p.PredForceZ, &p.PredX, &p.PredY, &p.PredZ}) {
    // assign overwrites what the vector already held, so a reused array starts at zero too.
    array->assign(size, 0.0);
  }
}

void AllocateMassAndType(ParticleArrays& particles, int32_t n) {
  const std::size_t size = static_cast<std::size_t>(n) + 1;
  particles.Mass.assign(size, 0.0);
  particles.AtomType.assign(size, 0);
}

namespace {

// In the log of every simulation it concerns; as a warning box once per program run.
void TellFewerWorkers(SimulationState& state, int32_t started) {
  const std::string text = "Only " + std::to_string(started) + " of " +
                           std::to_string(state.Program.Threads) +
                           " threads could be started: running on " + std::to_string(started) +
                           " (the results are the same)";
  SendLog(state, ": " + text);
  if (state.Program.FewerWorkersTold) return;
  state.Program.FewerWorkersTold = true;
  state.Host.ShowWarning(text);
}

}  // namespace

void AllocatePartnerArrays(SimulationState& state, int32_t rows) {
  const auto r = static_cast<std::size_t>(rows);
  state.Partners = PartnerRows{};
  state.Partners.RowStart.assign(r + 1, 0);
  const int32_t started = state.Workers.Start(state.Program.Threads);
  if (started < state.Program.Threads) TellFewerWorkers(state, started);
  const auto workers = static_cast<std::size_t>(started);
  state.Partners.RowShares.assign(workers, IndexRange{});
  state.Partners.ParticleShares.assign(workers, IndexRange{});
  // With a single worker it stays empty, as the reset above left it.
  if (workers > 1) state.Partners.EarlierStart.assign(r + 1, 0);
  state.PartnerSearchCells.Reserve(r, workers);
  // Packing the empty rows gives the workers their shares from the start.
  for (RowBuilder& builder : state.PartnerSearchCells.Builders)
    builder.FirstRow = builder.EndRow = rows;
  // The builders' ranges now join without a gap: with 5 rows and three builders they are 0 to 5, 5
  // to 5 and 5 to 5, end excluded.
  state.PartnerSearchCells.Builders[0].FirstRow = 0;
  PackStagedRows(state, rows - 1);
}

void ReleasePartnerArrays(SimulationState& state) {
  // Stopped first, so that no worker outlives the rows and workspace dropped below.
  state.Workers.Stop();
  state.Partners = PartnerRows{};
  state.PartnerSearchCells.Release();
}

void ReleaseMassAndType(ParticleArrays& particles) {
  // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
  std::vector<double>().swap(particles.Mass);
  std::vector<uint16_t>().swap(particles.AtomType);
}

void ReleaseParticleArrays(SimulationState& state) {
  for (std::vector<double>* array :
       {&state.PosX, &state.PosY, &state.PosZ, &state.VelX, &state.VelY, &state.VelZ, &state.ForceX,
        &state.ForceY, &state.ForceZ, &state.PredForceX, &state.PredForceY, &state.PredForceZ,
        &state.PredX, &state.PredY, &state.PredZ}) {
    std::vector<double>().swap(*array);
  }
  std::vector<float>().swap(state.Model.MorseTable);
  // Gives up this simulation's share only; the interaction is destroyed when no other shared_ptr
  // holds it.
  state.Model.ManyBody.reset();
}

}  // namespace zanth
