#include "engine/PartnerSearch.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "CopperSlab.h"
#include "RecordingHost.h"

namespace zanth {
namespace {

using testing::CopperLattice;
using testing::CopperSlab;
using testing::Slab;
using testing::ThermallyDisplaced;

constexpr double Angstrom = 1e-10;
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// A simulation state holding only what the partner search reads.
struct SearchState {
  SearchState(const Slab& cloud, double searchRadius, int32_t maxPartners, int32_t threads = 1)
      : state(program, host) {
    program.Threads = threads;
    const int32_t n = cloud.AtomCount();
    AllocateParticleArrays(state, n);
    AllocatePartnerArrays(state, n + 1);
    state.PosX = cloud.X;
    state.PosY = cloud.Y;
    state.PosZ = cloud.Z;
    state.MaxPartners = maxPartners;
    state.SearchRadius = searchRadius;
    state.SearchRadiusSq = searchRadius * searchRadius;
  }
  int32_t n() const { return state.AtomCount; }

  // Every row; the rows must lie back to back inside the room of the block.
  std::vector<std::vector<int32_t>> Rows() const {
    const PartnerRows& packed = state.Partners;
    std::vector<std::vector<int32_t>> rows;
    EXPECT_EQ(packed.RowStart[0], 0);
    EXPECT_LE(packed.PairCount(), packed.Pairs.size());
    for (int32_t i = 0; i <= state.AtomCount; ++i) {
      std::vector<int32_t> partners;
      EXPECT_GE(packed.Length(i), 0) << "row " << i;
      for (const PartnerPair* p = packed.Row(i); p < packed.RowEnd(i); ++p)
        partners.push_back(p->Partner);
      rows.push_back(partners);
    }
    return rows;
  }

  ProgramContext program;
  testing::RecordingHost host;
  SimulationState state;
};

Slab FromAngstroms(std::initializer_list<std::array<double, 3>> points) {
  Slab cloud;
  for (const auto& p : points) {
    cloud.X.push_back(p[0] * Angstrom);
    cloud.Y.push_back(p[1] * Angstrom);
    cloud.Z.push_back(p[2] * Angstrom);
  }
  return cloud;
}

using Rows = std::vector<std::vector<int32_t>>;

TEST(BuildPartnerListsDirect, RowsBoundaryAndOverflowOnAHandMadeCloud) {
  // Radius 2 Å. Particle 1 is exactly 2 Å from 0 and from 5 (d² = r²: no partners);
  // 3 is just over 2 Å off in y from 1 (rejected by y after x passed at exactly r);
  // 4 has every difference from 0 below r but d² = 4.32 Å².
  const Slab cloud = FromAngstroms(
      {{0, 0, 0}, {2, 0, 0}, {1.5, 0, 0}, {0, 2.0000001, 0}, {1.2, 1.2, 1.2}, {0, 0, 0}});
  struct Case {
    int32_t maxPartners;
    Rows rows;
    int32_t longest;
    bool overflowed;
  };
  const Case cases[] = {
      {10, {{2, 5}, {2, 4}, {4, 5}, {4}, {}, {}}, 2, false},
      {3, {{2, 5}, {2, 4}, {4, 5}, {4}, {}, {}}, 2, false},
      // A second partner reaches MaxPartners = 2: such rows keep their first; the
      // rows after them are still built.
      {2, {{2}, {2}, {4}, {4}, {}, {}}, 1, true},
      {1, {{}, {}, {}, {}, {}, {}}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxPartners);
    SearchState s(cloud, 2 * Angstrom, c.maxPartners);
    // r² as the search computes the 0-1 distance, so that pair lies exactly on it.
    const double dx = cloud.X[0] - cloud.X[1];
    s.state.SearchRadiusSq = dx * dx + 0.0 * 0.0 + 0.0 * 0.0;
    const PartnerSearchResult result = BuildPartnerListsDirect(s.state, s.n());
    EXPECT_EQ(s.Rows(), c.rows);
    EXPECT_EQ(result.Longest, c.longest);
    EXPECT_EQ(result.Overflowed, c.overflowed);
  }
}

TEST(BuildPartnerListsDirect, NonFiniteCoordinates) {
  // NaN fails every "> r" rejection and the d² test, so it is a partner of all the
  // particles whose finite coordinates are close enough; an infinite coordinate
  // meets only another infinite one of the same sign (their difference is NaN).
  const Slab cloud = FromAngstroms(
      {{0, 0, 0}, {NaN, 0, 0}, {50, 0, 0}, {0, 50, 0}, {Inf, 0, 0}, {Inf, 0.5, 0}, {-Inf, 0, 0}});
  SearchState s(cloud, 2 * Angstrom, 20);
  const PartnerSearchResult result = BuildPartnerListsDirect(s.state, s.n());
  EXPECT_EQ(s.Rows(), (Rows{{1}, {2, 4, 5, 6}, {}, {}, {5}, {}, {}}));
  EXPECT_EQ(result.Longest, 4);
  EXPECT_FALSE(result.Overflowed);
}

// Both searches on the same state; the binned one must reproduce the direct one row for row.
void ExpectSameRows(SearchState& s, const std::string& what) {
  SCOPED_TRACE(what);
  const PartnerSearchResult direct = BuildPartnerListsDirect(s.state, s.n());
  const Rows expected = s.Rows();
  for (PartnerPair& pair : s.state.Partners.Pairs) pair.Partner = 12345;  // stale rows
  const PartnerSearchResult binned = BuildPartnerLists(s.state, s.n());
  EXPECT_EQ(s.Rows(), expected);
  EXPECT_EQ(binned.Longest, direct.Longest);
  EXPECT_EQ(binned.Overflowed, direct.Overflowed);
}

Slab RandomCloud(int atoms, double sideX, double sideY, double sideZ, unsigned seed) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  Slab cloud;
  for (int i = 0; i <= atoms; ++i) {
    cloud.X.push_back(unit(random) * sideX);
    cloud.Y.push_back(unit(random) * sideY);
    cloud.Z.push_back(-unit(random) * sideZ);
  }
  return cloud;
}

TEST(BuildPartnerLists, SameRowsAsTheDirectSearch) {
  const double nn = CopperLattice / std::sqrt(2.0);  // nearest-neighbour distance
  struct Case {
    std::string what;
    Slab cloud;
    double radius;
    int32_t maxPartners;
  };
  const Case cases[] = {
      {"random cloud", RandomCloud(600, 30 * Angstrom, 30 * Angstrom, 20 * Angstrom, 1),
       5.6 * Angstrom, 500},
      {"random cloud, MaxPartners 1", RandomCloud(300, 20e-10, 20e-10, 20e-10, 2), 4e-10, 1},
      {"random cloud, MaxPartners 2", RandomCloud(300, 20e-10, 20e-10, 20e-10, 3), 4e-10, 2},
      {"random cloud, MaxPartners 7", RandomCloud(300, 20e-10, 20e-10, 20e-10, 4), 4e-10, 7},
      {"random cloud, MaxPartners 40", RandomCloud(800, 40e-10, 40e-10, 20e-10, 5), 6e-10, 40},
      {"copper slab", CopperSlab(6, 6, 8), 5.6 * Angstrom, 500},
      {"copper slab, radius exactly a/2", CopperSlab(6, 6, 8), CopperLattice / 2, 500},
      {"copper slab, radius exactly nn", CopperSlab(6, 6, 8), nn, 500},
      {"copper slab, radius exactly a", CopperSlab(6, 6, 8), CopperLattice, 500},
      {"copper slab overflowing", CopperSlab(6, 6, 8), 5.6 * Angstrom, 30},
      {"thermal copper slab", ThermallyDisplaced(CopperSlab(8, 8, 6), 0.1 * Angstrom, 6),
       5.6 * Angstrom, 500},
      {"one layer", CopperSlab(12, 12, 1), 3 * Angstrom, 500},
      {"one line", RandomCloud(200, 100e-10, 0, 0, 7), 3e-10, 500},
      {"sparse", RandomCloud(400, 1e-6, 1e-6, 1e-6, 8), 5e-10, 500},
      {"sparse with a close pair", FromAngstroms({{0, 0, 0}, {1e4, 0, 0}, {1e4 + 1, 0, 0}}),
       2 * Angstrom, 500},
      {"dense: all within the radius", RandomCloud(300, 3e-10, 3e-10, 3e-10, 9), 6e-10, 500},
      {"dense, overflowing", RandomCloud(300, 3e-10, 3e-10, 3e-10, 10), 6e-10, 100},
      {"n = 1, partners", FromAngstroms({{0, 0, 3}, {0, 0, 0}}), 5 * Angstrom, 500},
      {"n = 1, apart", FromAngstroms({{0, 0, 30}, {0, 0, 0}}), 5 * Angstrom, 500},
      {"n = 1, MaxPartners 1", FromAngstroms({{0, 0, 3}, {0, 0, 0}}), 5 * Angstrom, 1},
      {"n = 0", FromAngstroms({{0, 0, 3}}), 5 * Angstrom, 500},
      {"all atoms in one point", FromAngstroms({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}),
       5 * Angstrom, 500},
      {"all atoms in one point, overflowing",
       Slab{std::vector<double>(50, 1e-10), std::vector<double>(50, 2e-10),
            std::vector<double>(50, -3e-10)},
       5 * Angstrom, 20},
      // A line just under three radii long: cells at least r wide must be two here;
      // three cells would put this pair 4.99995 Å apart two cells from each other.
      {"pair across a cell boundary",
       FromAngstroms({{0, 0, 0}, {14.9985, 0, 0}, {4.999495, 0, 0}, {9.999445, 0, 0}}),
       5 * Angstrom, 500},
      {"radius smaller than any distance", CopperSlab(4, 4, 4), 1e-12, 500},
      {"tiny radius, huge extent", RandomCloud(300, 1.0, 1.0, 1.0, 11), 1e-150, 500},
  };
  for (const Case& c : cases) {
    SearchState s(c.cloud, c.radius, c.maxPartners);
    ExpectSameRows(s, c.what);
  }
}

// Stray particles: sputtered far away, at huge or non-finite coordinates.
TEST(BuildPartnerLists, SameRowsWithStrayParticles) {
  struct Stray {
    std::string what;
    double x, y, z;
  };
  const double big = 1e308;
  const Stray strays[] = {
      {"1 m above", 0, 0, 1.0},    {"1 km aside", 1e3, -1e3, 0},
      {"at 1e308", big, big, big}, {"at -1e308", -big, 0, 0},
      {"NaN x", NaN, 0, 0},        {"NaN z near the surface", 3e-10, 3e-10, NaN},
      {"all NaN", NaN, NaN, NaN},  {"+inf x", Inf, 0, 0},
      {"-inf z", 0, 0, -Inf},
  };
  for (const bool withBox : {false, true}) {
    for (std::size_t s1 = 0; s1 < std::size(strays); ++s1) {
      // Each stray once alone and once with a second stray of the next kind,
      // both placed among the slab's indices.
      for (const bool pair : {false, true}) {
        Slab cloud = ThermallyDisplaced(CopperSlab(5, 5, 6), 0.1 * Angstrom, 12);
        const Stray& a = strays[s1];
        const Stray& b = strays[(s1 + 1) % std::size(strays)];
        cloud.X[17] = a.x, cloud.Y[17] = a.y, cloud.Z[17] = a.z;
        if (pair) {
          cloud.X[3] = b.x, cloud.Y[3] = b.y, cloud.Z[3] = b.z;
          // A neighbour for the second one, 1 Å off in y.
          cloud.X[200] = b.x, cloud.Y[200] = b.y + 1e-10, cloud.Z[200] = b.z;
        }
        SearchState s(cloud, 5.6 * Angstrom, 500);
        if (withBox) {
          // The target box as the target reader builds it, not including the strays.
          s.state.Box = TargetBox{20e-10, -1.5e-10, 20e-10, -1.5e-10, 2.01e-10 + 3e-10, -10e-10};
        }
        ExpectSameRows(s, a.what + (pair ? " + " + b.what : "") + (withBox ? ", box" : ""));
      }
    }
  }
}

TEST(BuildPartnerLists, SameRowsWhenTheTargetBoxIsSmallerThanTheCloud) {
  // Atoms outside the box fall into the outer cells; none of their partners is lost.
  const Slab cloud = RandomCloud(700, 40e-10, 40e-10, 40e-10, 13);
  for (const TargetBox box :
       {TargetBox{10e-10, 5e-10, 30e-10, 10e-10, -10e-10, -20e-10},
        TargetBox{1e-10, 0, 1e-10, 0, 1e-10, 0}, TargetBox{-1e-9, 1e-9, 0, 0, NaN, NaN}}) {
    SearchState s(cloud, 5e-10, 500);
    s.state.Box = box;
    ExpectSameRows(s, "box " + std::to_string(box.XMax));
  }
}

TEST(BuildPartnerLists, RadiusWithoutGeometryFallsBackToTheSameRows) {
  for (const double radiusSq : {0.0, -1e-20, Inf, NaN}) {
    SearchState s(CopperSlab(3, 3, 3), 0, 500);
    s.state.SearchRadiusSq = radiusSq;
    ExpectSameRows(s, std::to_string(radiusSq));
  }
}

// Periodic sides: the binned search wraps its cells across the seams and takes the
// minimum image, and must still give the direct search's rows; both must find exactly
// the pairs that some lateral image of the partner puts within the radius, counted
// here over the images up to four periods away, without the geometry's formula.
TEST(BuildPartnerLists, SameRowsAsTheDirectSearchWithPeriodicSides) {
  const double a = CopperLattice;
  const double r = 5.6 * Angstrom;
  struct Case {
    std::string what;
    Slab cloud;
    LateralPeriod period;
    int32_t maxPartners;
  };
  Slab unwrapped = ThermallyDisplaced(CopperSlab(6, 5, 6), 0.1 * Angstrom, 21);
  for (std::size_t i = 1; i < unwrapped.X.size(); i += 3) {
    unwrapped.X[i] += (i % 2 == 0 ? 1 : -2) * 6 * a;  // atoms a period or two outside
    unwrapped.Y[i] -= 5 * a;
  }
  const Case cases[] = {
      {"copper slab", CopperSlab(6, 6, 6), {6 * a, 6 * a}, 500},
      {"thermal copper slab, 6 x 5 cells",
       ThermallyDisplaced(CopperSlab(6, 5, 6), 0.1 * Angstrom, 7),
       {6 * a, 5 * a},
       500},
      {"atoms outside the period", unwrapped, {6 * a, 5 * a}, 500},
      {"copper slab overflowing", CopperSlab(6, 6, 6), {6 * a, 6 * a}, 30},
      {"random cloud, three cells a side",
       RandomCloud(400, 17e-10, 17e-10, 20e-10, 12),
       {17e-10, 17e-10},
       500},
      // Two cells of the radius a side: the search must still not list a partner twice.
      {"two cells a side", RandomCloud(300, 12e-10, 14e-10, 20e-10, 13), {12e-10, 14e-10}, 500},
  };
  for (const Case& c : cases) {
    for (const int32_t threads : {1, 4}) {
      SCOPED_TRACE(c.what + ", " + std::to_string(threads) + " threads");
      SearchState s(c.cloud, r, c.maxPartners, threads);
      s.state.Period = c.period;
      ExpectSameRows(s, c.what);
      if (c.maxPartners < 500) continue;
      const SimulationState& st = s.state;
      std::vector<std::vector<int32_t>> expected(static_cast<std::size_t>(s.n()) + 1);
      for (int32_t i = 0; i <= s.n(); ++i) {
        for (int32_t k = i + 1; k <= s.n(); ++k) {
          double nearest = std::numeric_limits<double>::infinity();
          for (int ix = -4; ix <= 4; ++ix) {
            for (int iy = -4; iy <= 4; ++iy) {
              const double dx = st.PosX[i] - st.PosX[k] + ix * c.period.X;
              const double dy = st.PosY[i] - st.PosY[k] + iy * c.period.Y;
              const double dz = st.PosZ[i] - st.PosZ[k];
              nearest = std::min(nearest, dx * dx + dy * dy + dz * dz);
            }
          }
          if (nearest < r * r) expected[static_cast<std::size_t>(i)].push_back(k);
        }
      }
      EXPECT_EQ(s.Rows(), expected);
    }
  }
}

// On three workers or more the pair forms' step reads full rows: each particle's
// partners of the earlier rows in increasing row order, then its own row. Built by the
// workers in parallel, they must hold exactly that, for rows cut at MaxPartners too.
TEST(BuildPartnerLists, FullRowsHoldTheEarlierRowsPairsThenTheParticlesOwn) {
  struct Case {
    std::string what;
    Slab cloud;
    int32_t maxPartners;
  };
  const Case cases[] = {
      {"thermal copper slab", ThermallyDisplaced(CopperSlab(8, 8, 6), 0.1 * Angstrom, 6), 500},
      {"copper slab overflowing", CopperSlab(6, 6, 8), 30},
      {"dense: all within the radius", RandomCloud(300, 3e-10, 3e-10, 3e-10, 9), 500},
      {"n = 1, partners", FromAngstroms({{0, 0, 3}, {0, 0, 0}}), 500},
      {"n = 0", FromAngstroms({{0, 0, 3}}), 500},
  };
  for (const Case& c : cases) {
    for (const int32_t threads : {2, 3, 4, 7}) {
      SCOPED_TRACE(c.what + ", " + std::to_string(threads) + " threads");
      SearchState s(c.cloud, 5.6 * Angstrom, c.maxPartners, threads);
      BuildPartnerLists(s.state, s.n());
      const PartnerRows& rows = s.state.Partners;
      ASSERT_EQ(rows.Full, threads >= 3);
      if (!rows.Full) continue;
      const std::vector<std::vector<int32_t>> own = s.Rows();
      std::vector<std::vector<int32_t>> expected(own.size());
      for (std::size_t i = 0; i < own.size(); ++i) {
        for (const int32_t k : own[i]) expected[static_cast<std::size_t>(k)].push_back(int32_t(i));
      }
      for (std::size_t k = 0; k < own.size(); ++k) {
        expected[k].insert(expected[k].end(), own[k].begin(), own[k].end());
        std::vector<int32_t> full;
        for (const PartnerPair* p = rows.FullRow(int32_t(k)); p != rows.FullRowEnd(int32_t(k)); ++p)
          full.push_back(p->Partner);
        EXPECT_EQ(full, expected[k]) << "particle " << k;
      }
    }
  }
}

TEST(BuildPartnerLists, RebuildAllocatesNothingOnceTheRowsHaveRoom) {
  // The cells come with the partner rows; the pairs get their room, with headroom, at
  // the first rebuild, and a rebuild that finds about as many pairs only reuses it.
  SearchState s(ThermallyDisplaced(CopperSlab(8, 8, 8), 0.1 * Angstrom, 14), 5.6 * Angstrom, 300);
  const PartnerSearchResult first = BuildPartnerLists(s.state, s.n());
  const long before = testing::AllocationCount();
  s.state.PosZ[0] = 1.0;  // a sputtered atom far away
  s.state.PosX[5] = NaN;  // and a lost one
  const PartnerSearchResult second = BuildPartnerLists(s.state, s.n());
  EXPECT_EQ(testing::AllocationCount() - before, 0);
  EXPECT_GT(first.Longest, 0);
  EXPECT_GT(second.Longest, 0);
}

}  // namespace
}  // namespace zanth
