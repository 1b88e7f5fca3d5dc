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

void AllocatePartnerArrays(SimulationState& state, int32_t rows) {
  const auto r = static_cast<std::size_t>(rows);
  state.Partners = PartnerRows{};
  state.Partners.RowStart.assign(r + 1, 0);
  state.PartnerSearchCells.Reserve(r);
}

void ReleasePartnerArrays(SimulationState& state) {
  state.Partners = PartnerRows{};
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
