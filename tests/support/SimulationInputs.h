// A small, complete input set for whole simulations: 1 keV argon at normal incidence on
// a three-atom copper target with the copper Morse model. Every field is the text of
// its line, so a test changes exactly the line it is about.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "engine/SimulationState.h"

namespace zanth::testing {

struct RunParameters {
  std::string SamplingMode = "0";
  std::string SamplingPeriod = "0";
  std::string OutputSelection = "0";
  std::string Theta = "90.0";
  std::string Phi = "0.0";
  std::string InitialTimeStep = "1.0E-16";  // s
  std::string PartnerRefresh = "4";
  std::string TerminationTime = "20";  // fs
  std::string Cutoff = "5.0";          // Å
  std::string MaxPartners = "100";
  std::vector<std::string> OptionLines;  // after the ten lines of values
};

inline std::string OptionText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

inline std::string RunFileText(const RunParameters& r) {
  return CrLf({r.SamplingMode + " sampling mode", r.SamplingPeriod + " sampling period",
               r.OutputSelection + " output selection", r.Theta + " theta", r.Phi + " phi",
               r.InitialTimeStep + " time step", r.PartnerRefresh + " partner refresh",
               r.TerminationTime + " termination time", r.Cutoff + " cut-off",
               r.MaxPartners + " partners"}) +
         OptionText(r.OptionLines);
}

// The copper model with a static lattice, so that positions are those of the file.
// Changes are (1-based line, new content).
inline std::string CopperModelText(std::vector<std::pair<int, std::string>> changes = {}) {
  std::vector<std::string> lines = {"0 a01 kind",
                                    "1.0 a01 scale",
                                    "0 a11 kind",
                                    "1.0 a11 scale",
                                    "0 Morse option",
                                    "0.3429 D",
                                    "1.3588 alpha",
                                    "2.866 r0",
                                    "1.2 r1",
                                    "1.8 r2",
                                    "1 static lattice",
                                    "63.546 mass",
                                    "(free line)",
                                    "(free line)",
                                    "(free line)",
                                    "3.5 surface binding energy",
                                    "5.0 termination energy",
                                    "0.007 0.014 0.014"};
  for (const auto& [line, content] : changes) lines[line - 1] = content;
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

struct SimulationInputs {
  std::string Projectile = "1.0 18 39.948 Ar\r\n";
  std::string Target = CrLf({"0.0 0.0 0.0 29 63.546 Cu(100) surface", "1.805 1.805 0.0 29 63.546",
                             "0.0 1.805 -1.805 29 63.546"});
  std::string Model = CopperModelText();
  RunParameters Run;
  std::string Impact = "0.0 0.0\r\n";

  // Writes ar.prj, cu.trg, cu.mdl, cu.run and cu.imp into dir; the names returned are
  // relative to it, with the default output names.
  SimulationFiles Write(const TempDir& dir) const {
    dir.Write("ar.prj", Projectile);
    dir.Write("cu.trg", Target);
    dir.Write("cu.mdl", Model);
    dir.Write("cu.run", RunFileText(Run));
    dir.Write("cu.imp", Impact);
    SimulationFiles files;
    files.ProjectileFile = "ar.prj";
    files.TargetFile = "cu.trg";
    files.ModelFile = "cu.mdl";
    files.RunFile = "cu.run";
    files.ImpactFile = "cu.imp";
    return files;
  }
};

// The inputs with the bundled example's slab and model (cu100-ar1kev in the folder
// `examples`) in place of the small target and its model.
inline SimulationInputs ExampleSlabInputs(const std::filesystem::path& examples) {
  SimulationInputs inputs;
  inputs.Target = ReadFile(examples / "cu100-ar1kev" / "cu100.trg");
  inputs.Model = ReadFile(examples / "cu100-ar1kev" / "cu.mdl");
  return inputs;
}

}  // namespace zanth::testing
