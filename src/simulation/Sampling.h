// The sampled particle states in the two output data files. A file that cannot be
// written is said once per simulation; its records are lost, the simulation goes on.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/SimulationState.h"

namespace zanth {

// Logs ": Cannot write NAME - output to it is lost" and tells the host (OutputLost, with
// the system's error number) unless `reported` is already set.
void ReportLostOutput(SimulationState& state, bool& reported, std::string_view fileName, int error);

// Empties the dynamical-variables file, once per simulation before the first trajectory.
void EmptyDynamicalVariablesFile(SimulationState& state);

// Rewrites the initial-conditions file: every particle 0..n, time 0, run number 0.
void WriteInitialConditions(SimulationState& state, int32_t n);

// Appends one frame at the given time (s): the particles that OutputSelector accepts,
// with run number RunCount. Returns the number of records, written or lost.
int64_t AppendFrame(SimulationState& state, int32_t n, double elapsedTime);

}  // namespace zanth
