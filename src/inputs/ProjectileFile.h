// The .PRJ file (energy, Z, mass, name) and the lines of the .IMP file.
#pragma once

#include <string>

#include "engine/SimulationState.h"
#include "inputs/TextFileReader.h"

namespace zanth {

// Fills ProjectileEnergy (keV), ProjectileZ, ProjectileMass (amu), ProjectileName (the
// name also after a failure). True on failure (its log lines already sent).
bool ReadProjectileFile(SimulationState& state, const std::string& fileName);

// Reads ImpactX and ImpactY (Å) of the next impact line and skips the rest of it.
// Returns the reader's status (taken, so cleared); 0 means the point is valid.
int ReadImpactPoint(SimulationState& state, TextFileReader& impactFile);

// The end test after each impact point: true when nothing but blanks and empty lines is
// left. An empty line after the last point is no point at (0, 0), as it would be if the
// end came only at the end mark.
bool NoImpactPointLeft(TextFileReader& impactFile);

}  // namespace zanth
