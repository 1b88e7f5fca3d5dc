/*
 * Builds a small argon-on-copper state and feeds hand-set partner rows through the search's own
 * packing step. The constructor sets the atom types that SetUpCopper needs for the screening
 * lengths. Row edits land in rows_, and each edit packs the whole set again.
 */
#include "PotentialFixture.h"

#include "engine/PartnerSearch.h"
#include "potentials/MorseSetUp.h"
#include "potentials/PairPotentials.h"

namespace zanth::testing {

PotentialFixture::PotentialFixture(int32_t n, int32_t maxPartners, int32_t threads) {
  program.Threads = threads;
  AllocateParticleArrays(state, n);
  AllocateMassAndType(state, n);
  AllocatePartnerArrays(state, n + 1);
  state.MaxPartners = maxPartners;
  state.Mass[0] = ArgonMass;
  state.AtomType[0] = 18;
  for (int32_t i = 1; i <= n; ++i) {
    state.Mass[i] = CopperMass;
    state.AtomType[i] = 29;
  }
}

bool PotentialFixture::SetUpCopper(int32_t morseOption, double cutoff, int32_t kind) {
  PotentialModel& m = state.Model;
  m.ScreenKind01 = kind;
  m.ScreenKind11 = kind;
  // Set before PrepareExponentFactors, which divides by these lengths; reading AtomType[1] needs
  // at least one target atom.
  m.a01 = ScreeningLength(kind, state.AtomType[0], state.AtomType[1]);
  m.a11 = ScreeningLength(kind, state.AtomType[1], state.AtomType[1]);
  m.MorseOption = morseOption;
  m.MorseDepth = 0.34 * constants::JoulesPerEV;
  m.MorseAlpha = 1.36e10;
  m.MorseR0 = 2.87 * Angstrom;
  m.SplineInner = 1.2 * Angstrom;
  m.SplineOuter = 1.8 * Angstrom;
  m.CutoffRadius = cutoff;
  state.RunCount = 1;
  if (!SetUpMorse(state)) return false;
  PrepareExponentFactors(m);
  return true;
}

void PotentialFixture::Place(int32_t i, double x, double y, double z, double vx, double vy,
                             double vz) {
  state.PosX[i] = x;
  state.PosY[i] = y;
  state.PosZ[i] = z;
  state.VelX[i] = vx;
  state.VelY[i] = vy;
  state.VelZ[i] = vz;
}

void PotentialFixture::SetPartners(int32_t i, std::initializer_list<int32_t> partners) {
  SetRow(i, std::vector<int32_t>(partners));
}

void PotentialFixture::SetRow(int32_t i, const std::vector<int32_t>& partners) {
  // The resize keeps rows set earlier, so calls for different atoms add up, while a repeat call
  // replaces that atom's row.
  rows_.resize(static_cast<std::size_t>(state.AtomCount) + 1);
  rows_[i] = partners;
  PackRows();
}

void PotentialFixture::ListAllPairs() {
  rows_.assign(static_cast<std::size_t>(state.AtomCount) + 1, {});
  for (int32_t i = 0; i <= state.AtomCount; ++i) {
    // Starting at i + 1 lists a pair once: 12 targets give 12 + 11 + ... + 0 = 78 entries.
    for (int32_t k = i + 1; k <= state.AtomCount; ++k) rows_[i].push_back(k);
  }
  PackRows();
}

// Stages the rows as the first builder of a rebuild would and packs them.
void PotentialFixture::PackRows() {
  const int32_t n = state.AtomCount;
  std::vector<RowBuilder>& builders = state.PartnerSearchCells.Builders;
  // Equal bounds make an empty range, leaving rows 0 to n to builder 0 alone.
  for (RowBuilder& builder : builders) builder.FirstRow = builder.EndRow = n + 1;
  builders[0].FirstRow = 0;
  builders[0].Staged.clear();
  for (int32_t i = 0; i <= n; ++i) {
    builders[0].Staged.insert(builders[0].Staged.end(), rows_[i].begin(), rows_[i].end());
    // Slot i + 1 takes row i's length, not an offset: lengths 2, 0, 3 fill slots 1 to 3.
    state.Partners.RowStart[i + 1] = static_cast<int32_t>(rows_[i].size());
  }
  PackStagedRows(state, n);
}

}  // namespace zanth::testing
