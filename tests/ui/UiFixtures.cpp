/*
 * Writes complete input sets for the simulation into a test's folder and puts their paths into the
 * main window's file selection. The two functions are separate so that a test can alter a file or
 * a path in between.
 */
#include "UiFixtures.h"

namespace zanth::testing {

using namespace zanth::ui;

InputSet WriteInputSet(const TempDir& dir, std::string_view stem, int impactLines) {
  // A copy, because a string_view cannot be joined to a literal with +.
  const std::string name(stem);
  InputSet set;
  set.projectile = dir.Write(name + ".prj", CrLf({"0.5 18 39.948 Ar"}));
  set.target =
      dir.Write(name + ".trg", CrLf({"0.0 0.0 0.0 29 63.546 Cu(100)", "1.805 1.805 0.0 29 63.546",
                                     "0.0 1.805 -1.805 29 63.546"}));
  set.model =
      dir.Write(name + ".mdl",
                CrLf({"0 a01 kind", "1.0 a01 scale", "0 a11 kind", "1.0 a11 scale",
                      "0 Morse option", "0.34 D", "1.36 alpha", "2.87 r0", "1.2 r1", "1.8 r2",
                      "0 static lattice", "63.546 mass", "", "", "", "3.5 surface binding energy",
                      "5.0 termination energy", "0.007 0.014 0.014"}));
  set.run = dir.Write(name + ".run",
                      CrLf({"0 sampling mode", "0 sampling period", "0 output selection",
                            "90.0 theta", "0.0 phi", "1.0E-16 time step", "3 partner refresh",
                            "60 termination time", "5.0 cut-off", "100 partners"}));
  std::string impacts;
  // Each impact point is the same, and a count of 0 leaves the file empty.
  for (int line = 0; line < impactLines; ++line) impacts += "0.1 0.2\r\n";
  set.impact = dir.Write(name + ".imp", impacts);
  return set;
}

void SelectInputs(ui::TMainForm& form, const InputSet& set) {
  // Must be a reference, so that the assignments reach the form's own selection; the output file
  // names are left as they are.
  FileSelection& selection = form.Selection();
  selection.ProjectileFile = set.projectile;
  selection.TargetFile = set.target;
  selection.ModelFile = set.model;
  selection.RunFile = set.run;
  selection.ImpactFile = set.impact;
}

}  // namespace zanth::testing
