// The chemical elements 1..100: symbols and standard atomic masses, to name the
// species of a particle from its atomic number or, failing that, from its mass.
#pragma once

namespace zanth::convert {

inline constexpr int HighestAtomicNumber = 100;

// Symbol of atomic number z ("Cu" for 29); nullptr outside 1..100.
const char* ElementSymbol(int z);

// Atomic number (1..100) whose standard atomic mass (amu) lies nearest to massAmu;
// the lower number on a tie.
int NearestElementByMass(double massAmu);

}  // namespace zanth::convert
