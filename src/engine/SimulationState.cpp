#include "engine/SimulationState.h"

#include "engine/Constants.h"

namespace zanth {

void SendLog(SimulationState& state, std::string_view text) {
  state.LogText.assign(text.substr(0, constants::LogLineLength));
  state.Host.LogLine(state.LogText);
}

void AllocateParticleArrays(SimulationState& state, int32_t n) {
  const std::size_t size = static_cast<std::size_t>(n) + 1;
  state.AtomCount = n;
  for (std::vector<double>* array :
       {&state.PosX, &state.PosY, &state.PosZ, &state.VelX, &state.VelY, &state.VelZ,
        &state.ForceX, &state.ForceY, &state.ForceZ, &state.PredForceX, &state.PredForceY,
        &state.PredForceZ, &state.PredX, &state.PredY, &state.PredZ}) {
    array->assign(size, 0.0);
  }
}

void AllocateMassAndType(SimulationState& state, int32_t n) {
  const std::size_t size = static_cast<std::size_t>(n) + 1;
  state.Mass.assign(size, 0.0);
  state.AtomType.assign(size, 0);
}

namespace {
template <typename T>
void Obtain(PartnerTable<T>& table, std::size_t rows, std::size_t slotsPerRow) {
  table.RowLength = slotsPerRow;
  table.Slots.assign(rows * slotsPerRow, T{});
}
template <typename T>
void Release(PartnerTable<T>& table) {
  table.RowLength = 0;
  std::vector<T>().swap(table.Slots);
}
}  // namespace

void AllocatePartnerArrays(SimulationState& state, int32_t rows, int32_t slotsPerRow) {
  const auto r = static_cast<std::size_t>(rows);
  const auto s = static_cast<std::size_t>(slotsPerRow);
  for (PartnerTable<double>* table :
       {&state.PairForceX, &state.PairForceY, &state.PairForceZ, &state.PredPairForceX,
        &state.PredPairForceY, &state.PredPairForceZ}) {
    Obtain(*table, r, s);
  }
  Obtain(state.PartnerList, r, s);
  // Rows start empty so that a reader never runs past a row that was not yet built.
  for (std::size_t i = 0; i < r; ++i) state.PartnerList.Row(i)[0] = constants::PartnerRowEnd;
  state.PartnerSearchCells.Reserve(r);
}

void ReleasePartnerArrays(SimulationState& state) {
  for (PartnerTable<double>* table :
       {&state.PairForceX, &state.PairForceY, &state.PairForceZ, &state.PredPairForceX,
        &state.PredPairForceY, &state.PredPairForceZ}) {
    Release(*table);
  }
  Release(state.PartnerList);
  state.PartnerSearchCells.Release();
}

void ReleaseMassAndType(SimulationState& state) {
  std::vector<double>().swap(state.Mass);
  std::vector<uint16_t>().swap(state.AtomType);
}

void ReleaseParticleArrays(SimulationState& state) {
  for (std::vector<double>* array :
       {&state.PosX, &state.PosY, &state.PosZ, &state.VelX, &state.VelY, &state.VelZ,
        &state.ForceX, &state.ForceY, &state.ForceZ, &state.PredForceX, &state.PredForceY,
        &state.PredForceZ, &state.PredX, &state.PredY, &state.PredZ}) {
    std::vector<double>().swap(*array);
  }
  std::vector<float>().swap(state.Model.MorseTable);
}

}  // namespace zanth
