// The option lines of a run file, after its ten lines of values: one option a line,
// `KEYWORD VALUES…`, anything after the values free text as on the other lines. A line
// whose first word is no keyword chooses nothing (stored files hold notes there); a
// keyword line whose values are wrong is refused with the line named.
#pragma once

#include <string>

#include "engine/SimulationState.h"

namespace zanth {

struct RunOptionLineReading {
  std::string Keyword;  // the option the line chooses; empty for a note
  std::string Error;    // why the line is refused; empty when it is not
};

// Applies the option line `text` to the run's inputs: nothing for a note, the option's
// values for a keyword line whose values are right, nothing but the reason otherwise.
RunOptionLineReading ApplyRunOptionLine(const std::string& text, InputsAsRead& inputs);

}  // namespace zanth
