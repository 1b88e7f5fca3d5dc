#include "engine/RandomJump.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "../inputs/ReaderFixture.h"
#include "engine/UniformRandom.h"
#include "inputs/TargetFile.h"
#include "simulation/TargetSetUp.h"

namespace zanth {
namespace {

uint32_t Stepped(uint32_t seed, uint64_t draws) {
  UniformRandom random;
  random.Seed = seed;
  for (uint64_t k = 0; k < draws; ++k) random.Next();
  return random.Seed;
}

TEST(AdvanceUniformRandom, EqualsSteppingOneDrawAtATime) {
  const uint32_t seeds[] = {0u, 1u, 0x7FFFFFFFu, 0xFFFFFFFFu, 2654435761u};
  // Single steps, the bits of the count one by one and mixed, and a few hundred
  // trajectories of a thousand-atom thermal target.
  const uint64_t counts[] = {
      0, 1, 2, 3, 4, 5, 7, 8, 1000, 65535, 65536, 65537, 9 * 1000 * 250 + 17};
  for (uint32_t seed : seeds) {
    for (uint64_t draws : counts) {
      EXPECT_EQ(AdvanceUniformRandom(seed, draws), Stepped(seed, draws))
          << "seed " << seed << ", " << draws << " draws";
    }
  }
}

TEST(AdvanceUniformRandom, WrapsWithThePeriodOfTwoToThe32) {
  constexpr uint64_t period = uint64_t{1} << 32;
  const uint64_t offsets[] = {0, 1, 9, 1234567};
  for (uint32_t seed : {0u, 0xFFFFFFFFu, 305419896u}) {
    for (uint64_t offset : offsets) {
      const uint32_t expected = Stepped(seed, offset);
      EXPECT_EQ(AdvanceUniformRandom(seed, period + offset), expected) << seed << " " << offset;
      EXPECT_EQ(AdvanceUniformRandom(seed, 5 * period + offset), expected) << seed << " " << offset;
    }
  }
  // One draw short of the period the sequence from 0 stands just before 0 again.
  const uint32_t last = AdvanceUniformRandom(0, period - 1);
  EXPECT_NE(last, 0u);
  EXPECT_EQ(Stepped(last, 1), 0u);
}

// The count of draws is what the target reader really takes: a thermal target moves the
// sequence by it, a static lattice not at all.
TEST(UniformDrawsPerTrajectory, IsWhatReadingTheTargetTakes) {
  const std::string target = testing::CrLf({
      "0.0 0.0 0.0 29 63.546 Cu(100) surface", "1.805 1.805 0.0 29 63.546",
      "0.0 1.805 -1.805 29 63.546",  // bulk
      "1.805 0.0 -1.805 29 63.546",  // bulk
      "1.805 0.0 -0.4 29 63.546",    // inside the surface layer
  });
  for (bool staticLattice : {false, true}) {
    testing::ReaderFixture f;
    f.state.Files.TargetFile = f.dir.Write("t.trg", target);
    f.state.Files.ModelFile = f.dir.Write(
        "m.mdl",
        testing::CopperModel({{11, staticLattice ? "1 static lattice" : "0 static lattice"}}));
    f.state.ProjectileZ = 18;
    f.state.ProjectileMass = 39.948;
    f.state.IncidenceTheta = 90 * 2 * 3.141592654 / 360;
    f.state.Model.CutoffRadius = 5e-10;
    f.state.RunCount = 1;
    const int32_t n = CountTargetLines(f.state, f.state.Files.TargetFile);
    ASSERT_EQ(n, 5);
    f.Allocate(n);
    const uint32_t before = 987654321u;
    f.program.Random.Seed = before;
    for (int trajectory = 1; trajectory <= 3; ++trajectory) {
      ASSERT_TRUE(SetUpTarget(f.state));
      EXPECT_EQ(
          f.program.Random.Seed,
          AdvanceUniformRandom(before, trajectory * UniformDrawsPerTrajectory(n, staticLattice)))
          << (staticLattice ? "static" : "thermal") << ", trajectory " << trajectory;
    }
  }
  EXPECT_EQ(UniformDrawsPerTrajectory(5, false), 45u);
  EXPECT_EQ(UniformDrawsPerTrajectory(8190, false), 73710u);
}

}  // namespace
}  // namespace zanth
