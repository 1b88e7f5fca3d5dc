// One frame of particle records as an extended-XYZ frame (no lattice, open boundaries).
#pragma once

#include <string>
#include <vector>

#include "engine/OutputFiles.h"
#include "support/ParticleElements.h"

namespace zanth::convert {

// Momenta in ASE's unit sqrt(amu eV), so that ASE's kinetic energies come out in eV;
// Velocities: velocities in Å/fs (OVITO's "velo"), and the momenta after them.
enum class MotionColumns { Momenta, Velocities };

// Appends value × 10^shift, an exact change of unit by a power of ten (m to Å, s to fs):
// the shortest digits that read back as the single-precision value, with the decimal
// point moved, in fixed notation ("1.805" for 1.805e-10f shifted by 10), or in
// scientific notation when the magnitude is below 1e-5 or from 1e16 on; "nan", "inf"
// or "-inf" for a value that is not finite.
void AppendDecimalShifted(std::string& text, float value, int shift);

// Appends the frame to text: the atom count, the comment line with the properties,
// Time= (fs) and Run= (the frame's run number), and one line per record: species,
// position (Å), velocity when asked for, momentum, mass (amu), particle index and run
// number. Positions and time keep the record's digits; momenta, velocities and masses
// are the shortest text of the converted value in single precision, the record's own
// precision. Values that are not finite are written "nan", "inf" and "-inf".
void AppendXyzFrame(std::string& text, const std::vector<ParticleRecord>& frame,
                    const support::SpeciesTable& species, MotionColumns motion);

}  // namespace zanth::convert
