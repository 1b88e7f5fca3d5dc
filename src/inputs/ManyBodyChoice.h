// Line 19 of a model file, which the eighteen specified lines leave free: `STYLE FILE`
// with STYLE eam (funcfl), eam/alloy (setfl) or eam/fs (Finnis-Sinclair setfl) chooses a
// many-body potential for the target's atoms from FILE (relative to the model file's
// folder, or absolute); anything may follow FILE. A first word that does not begin with
// "eam" chooses nothing (stored files may hold notes there); one that does but names no
// style, or a style without a file, is an error.
#pragma once

#include <optional>
#include <string>

#include "potentials/EamPotential.h"

namespace zanth {

// The line of a model file that chooses a many-body potential.
inline constexpr int ManyBodyLine = 19;

struct ManyBodyChoice {
  EamStyle Style = EamStyle::Setfl;
  std::string StyleWord;  // as written: "eam/alloy"
  std::string File;       // as written
  std::string Path;       // File resolved against the model file's folder
};

struct ManyBodyLineReading {
  std::optional<ManyBodyChoice> Choice;  // none: the line chooses nothing (or is in error)
  std::string Error;                     // why the line is refused; empty when it is not
};

// The choice of line 19's text `line` of the model file `modelFile`.
ManyBodyLineReading ParseManyBodyLine(const std::string& line, const std::string& modelFile);

// Reads line 19 of the model file and parses it, for those who name the potential
// before the model is read (the parameter summary, the results table). A file that is
// not a regular file (it is read once, by the model's reader), cannot be read or has no
// line 19 chooses nothing here (the model's own reader reports what is wrong with it).
ManyBodyLineReading ReadManyBodyLine(const std::string& modelFile);

}  // namespace zanth
