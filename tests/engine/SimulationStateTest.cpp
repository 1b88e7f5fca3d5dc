/*
 * Exercises what a run starts from: log text cut on its way to the host, arrays that are sized and
 * released by paired calls, and the flags and generator of a new context. The tests share nothing,
 * since each builds its own ProgramContext. Where a SimulationState is needed it is built on that
 * context and a RecordingHost, which keeps the log lines for checking.
 */
#include <gtest/gtest.h>

#include <string>

#include "RecordingHost.h"
#include "engine/SimulationState.h"

namespace zanth {
namespace {

TEST(SendLog, CutsComposedTextToHundredBytes) {
  struct Case {
    std::size_t length;
    std::size_t expected;
  };
  for (const Case c : {Case{99, 99}, Case{100, 100}, Case{101, 100}, Case{250, 100}}) {
    ProgramContext program;
    testing::RecordingHost host;
    SimulationState state(program, host);
    std::string text(c.length, 'x');
    text.front() = ':';
    SendLog(state, text);
    ASSERT_EQ(host.Logs().size(), 1u);
    EXPECT_EQ(host.Logs()[0], text.substr(0, c.expected)) << c.length;
    EXPECT_EQ(state.LogText, host.Logs()[0]);
  }
}

TEST(SimulationState, OneAtomTargetHasTwoParticlesAndEmptyRows) {
  ProgramContext program;
  testing::RecordingHost host;
  SimulationState state(program, host);
  // The argument is the highest particle index, not a count: index 0 is the projectile, so 1 gives
  // arrays of two.
  AllocateParticleArrays(state, 1);
  AllocateMassAndType(state, 1);
  AllocatePartnerArrays(state, 2);
  EXPECT_EQ(state.PosX.size(), 2u);
  EXPECT_EQ(state.PredZ.size(), 2u);
  EXPECT_EQ(state.AtomType.size(), 2u);
  // Two rows, both empty until the first rebuild.
  EXPECT_EQ(state.Partners.RowStart, (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(state.Partners.PairCount(), 0u);
  // Filled here so that finding it empty after the releases proves something.
  state.Model.MorseTable.assign(7013, 1.f);
  ReleasePartnerArrays(state);
  ReleaseMassAndType(state);
  ReleaseParticleArrays(state);
  EXPECT_TRUE(state.PosX.empty());
  EXPECT_TRUE(state.Model.MorseTable.empty());
  EXPECT_TRUE(state.Partners.RowStart.empty());
  EXPECT_TRUE(state.Partners.Pairs.empty());
}

TEST(ProgramContext, StartsLikeAProgramStart) {
  ProgramContext program;
  EXPECT_TRUE(program.VerboseMode);
  EXPECT_FALSE(program.HaltRequested);
  EXPECT_FALSE(program.NextRunRequested);
  EXPECT_FALSE(program.FinalPass);
  EXPECT_EQ(program.Random.Seed, 0u);
  // s1 = 1, s2 = 134775814: the first values of the sequence from seed 0.
  EXPECT_EQ(program.Random.Next(), 1.0 / 4294967296.0);
  EXPECT_EQ(program.Random.Next(), 134775814.0 / 4294967296.0);
}

}  // namespace
}  // namespace zanth
