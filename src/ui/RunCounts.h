// How much work a run holds, counted before it starts for the progress field: the
// trajectories of a simulation and the items of a batch that will run.
#pragma once

#include <string>

// The impact points of the impact file, read as the simulation reads them: two numbers
// and the rest of the line per trajectory, until the end of the file follows one (an
// empty file still gives one trajectory). 0 when the file cannot be read.
int CountImpactPoints(const std::string& impactFile);

// The items of a batch information file whose five input files exist now.
int CountRunnableItems(const std::string& batchFile);
