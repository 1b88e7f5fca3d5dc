// Whole simulations through the real zanth-run, compared byte for byte with the
// outputs kept in tests/golden: the raw log, STATS.TXT and both output data files.
// They guard every change meant to make the program faster and not different: each
// case runs with the pair loop of the processor (AVX-512 or AVX2 where it has them),
// with the AVX2 one (ZANTH_SIMD=avx2), the scalar one (ZANTH_SIMD=scalar), and on 2, 3,
// 4, 7 and 8 threads.
// A change meant to alter them regenerates them with tools/regenerate-golden.sh
// (ZANTH_REGENERATE_GOLDEN=1), and its diff is reviewed like code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "TempDir.h"
#include "ZanthRunProcess.h"

namespace zanth {
namespace {

namespace fs = std::filesystem;

const fs::path GoldenRoot = fs::path(ZANTH_TEST_DATA).parent_path() / "golden";
const fs::path Example = fs::path(ZANTH_EXAMPLES) / "cu100-ar1kev";

// The files a simulation leaves in its folder; each is kept, or known to be absent.
const char* const OutputFiles[] = {"log.raw", "STATS.TXT", "inivars.znt", "dynvars.znt"};

struct GoldenCase {
  const char* name;              // folder under tests/golden, beside its expected/ outputs
  std::vector<fs::path> inputs;  // copied into the run folder
  // Target written by tools/copper-slab.sh with these arguments, or none.
  const char* slabArguments;
  std::vector<std::string> arguments;  // zanth-run's, after --raw
};

void PrintTo(const GoldenCase& c, std::ostream* out) { *out << c.name; }

// How zanth-run computes: every way must give the same bytes.
struct Variant {
  const char* name;
  std::vector<std::string> environment;
  const char* threads;  // zanth-run's --threads, or none
};

void PrintTo(const Variant& v, std::ostream* out) { *out << v.name; }

const Variant Variants[] = {
    {"chosen_loop", {}, nullptr},
    {"scalar_loop", {"ZANTH_SIMD=scalar"}, nullptr},
    {"threads_2", {}, "2"},
    {"threads_3", {}, "3"},
    {"threads_4", {}, "4"},
    {"threads_7", {}, "7"},
    {"threads_8", {}, "8"},
    {"scalar_loop_threads_3", {"ZANTH_SIMD=scalar"}, "3"},
    {"avx2_loop", {"ZANTH_SIMD=avx2"}, nullptr},
    {"avx2_loop_threads_3", {"ZANTH_SIMD=avx2"}, "3"},
};

std::vector<GoldenCase> Cases() {
  const fs::path prj = Example / "ar1kev.prj", trg = Example / "cu100.trg",
                 mdl = Example / "cu.mdl";
  return {
      // The bundled example as tools/run-example.sh runs it: three impacts, the final
      // frame of the emitted atoms, no initial-conditions file.
      {"cu100-ar1kev",
       {prj, trg, mdl, Example / "cu100.run", Example / "points.imp"},
       nullptr,
       {"ar1kev.prj", "cu100.trg", "cu.mdl", "cu100.run", "points.imp"}},
      // The same target at 45°, with the initial conditions and a frame every 100 steps.
      {"cu100-oblique-sampled",
       {prj, trg, mdl, GoldenRoot / "cu100-oblique-sampled" / "sampled.run",
        GoldenRoot / "cu100-oblique-sampled" / "one.imp"},
       nullptr,
       {"ar1kev.prj", "cu100.trg", "cu.mdl", "sampled.run", "one.imp"}},
      // 40 fs of an 8000-atom slab: the largest partner rebuilds and analyses.
      {"cu-slab-8000",
       {prj, mdl, GoldenRoot / "cu-slab-8000" / "slab.run",
        GoldenRoot / "cu-slab-8000" / "one.imp"},
       "20 20 10",
       {"ar1kev.prj", "cu-slab.trg", "cu.mdl", "slab.run", "one.imp"}},
      // 60 fs of the example's target held together by an embedded-atom copper (model
      // line 19, the potential file beside the model as Debian's lammps-data has it).
      {"cu100-eam",
       {prj, trg, GoldenRoot / "cu100-eam" / "eam.mdl", GoldenRoot / "cu100-eam" / "eam.run",
        GoldenRoot / "cu100-eam" / "one.imp", "/usr/share/lammps/potentials/Cu_mishin1.eam.alloy"},
       nullptr,
       {"ar1kev.prj", "cu100.trg", "eam.mdl", "eam.run", "one.imp"}},
  };
}

void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Where two outputs part: the byte, and its record or its line.
std::string FirstDifference(const std::string& name, const std::string& actual,
                            const std::string& kept) {
  const std::size_t at = static_cast<std::size_t>(
      std::mismatch(actual.begin(), actual.begin() + std::min(actual.size(), kept.size()),
                    kept.begin())
          .first -
      actual.begin());
  const std::string where = name + ": " + std::to_string(actual.size()) + " bytes, " +
                            std::to_string(kept.size()) + " kept; first difference at byte " +
                            std::to_string(at);
  if (name.ends_with(".znt")) return where + ", record " + std::to_string(at / 36);
  const std::size_t before = at == 0 ? std::string::npos : kept.rfind('\n', at - 1);
  const std::size_t from = before == std::string::npos ? 0 : before + 1;
  auto lineOf = [from](const std::string& text) {
    return from > text.size() ? std::string() : text.substr(from, text.find('\n', from) - from);
  };
  return where + "\n  now:  " + lineOf(actual) + "\n  kept: " + lineOf(kept);
}

class GoldenOutputs : public ::testing::TestWithParam<std::tuple<GoldenCase, Variant>> {};

TEST_P(GoldenOutputs, AreReproducedByteForByte) {
  const GoldenCase& c = std::get<0>(GetParam());
  const Variant& variant = std::get<1>(GetParam());
  testing::TempDir dir;
  for (const fs::path& input : c.inputs) fs::copy_file(input, dir.path() / input.filename());
  if (c.slabArguments != nullptr) {
    const std::string command = "bash '" + std::string(ZANTH_TOOLS) + "/copper-slab.sh' " +
                                c.slabArguments + " > '" + dir / "cu-slab.trg" + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  std::vector<std::string> arguments = {"--raw"};
  if (variant.threads != nullptr) arguments.insert(arguments.end(), {"--threads", variant.threads});
  arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
  const testing::ZanthRunResult result = testing::RunZanth(
      {.args = arguments, .workDir = dir.path(), .environment = variant.environment});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  dir.Write("log.raw", result.out);

  const fs::path expected = GoldenRoot / c.name / "expected";
  if (std::getenv("ZANTH_REGENERATE_GOLDEN") != nullptr) {
    if (std::string(variant.name) != Variants[0].name)
      GTEST_SKIP() << "rewritten by the first variant";
    fs::create_directories(expected);
    for (const char* name : OutputFiles) {
      if (fs::exists(dir.path() / name)) {
        WriteFile(expected / name, testing::ReadFile(dir.path() / name));
      } else {
        fs::remove(expected / name);
      }
    }
    GTEST_SKIP() << "rewrote " << expected;
  }
  for (const char* name : OutputFiles) {
    const bool kept = fs::exists(expected / name);
    ASSERT_EQ(fs::exists(dir.path() / name), kept)
        << name << (kept ? " was not written" : " was written, and none is kept");
    if (!kept) continue;
    const std::string actual = testing::ReadFile(dir.path() / name);
    const std::string golden = testing::ReadFile(expected / name);
    EXPECT_TRUE(actual == golden) << FirstDifference(name, actual, golden);
  }
}

INSTANTIATE_TEST_SUITE_P(Simulations, GoldenOutputs,
                         ::testing::Combine(::testing::ValuesIn(Cases()),
                                            ::testing::ValuesIn(Variants)),
                         [](const ::testing::TestParamInfo<std::tuple<GoldenCase, Variant>>& info) {
                           std::string name = std::string(std::get<0>(info.param).name) + "_" +
                                              std::get<1>(info.param).name;
                           for (char& ch : name) {
                             if (ch == '-') ch = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace zanth
