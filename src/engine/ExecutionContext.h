// How a simulation's work is run, apart from the data it runs on: the team of workers
// (ProgramContext::Threads of them) that the partner rebuild and the force step share.
// The particle arrays know nothing of it; a routine that runs on the workers takes it.
#pragma once

#include "engine/WorkerTeam.h"

namespace zanth {

struct ExecutionContext {
  WorkerTeam Workers;
};

}  // namespace zanth
