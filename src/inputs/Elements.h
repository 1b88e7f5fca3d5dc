// The chemical elements: symbols of 1..118 for the input files that name an element,
// and standard atomic masses of 1..100 to name the species of a particle from its mass.
#pragma once

#include <string_view>

namespace zanth {

// The elements a record file's particle or a projectile may be.
inline constexpr int HighestAtomicNumber = 100;

// Symbol of atomic number z ("Cu" for 29); nullptr outside 1..100.
const char* ElementSymbol(int z);

// Atomic number (1..100) whose standard atomic mass (amu) lies nearest to massAmu;
// the lower number on a tie.
int NearestElementByMass(double massAmu);

// 29 for "Cu" (letters as written: "cu" is no symbol), any of 1..118; 0 for no element.
int AtomicNumberOfSymbol(std::string_view symbol);

}  // namespace zanth
