/*
 * Answers three questions from one constant table indexed by atomic number: the symbol of a
 * number, the number of a symbol, and the element whose mass is closest to a given one. The first
 * and last stop at HighestAtomicNumber, while the search by symbol runs to the end of the table.
 */
#include "inputs/Elements.h"

#include <cmath>

namespace zanth {

namespace {

struct Element {
  const char* Symbol;
  double StandardMass;  // amu; mass number of the longest-lived isotope where none is stable
};

// The array has one entry more than this, so that an atomic number is its own index.
inline constexpr int HighestNamedAtomicNumber = 118;

// Indexed by atomic number; entry 0 unused. Beyond 100 no mass is tabulated.
constexpr Element Elements[HighestNamedAtomicNumber + 1] = {
    {nullptr, 0},   {"H", 1.008},   {"He", 4.0026}, {"Li", 6.94},   {"Be", 9.0122}, {"B", 10.81},
    {"C", 12.011},  {"N", 14.007},  {"O", 15.999},  {"F", 18.998},  {"Ne", 20.180}, {"Na", 22.990},
    {"Mg", 24.305}, {"Al", 26.982}, {"Si", 28.085}, {"P", 30.974},  {"S", 32.06},   {"Cl", 35.45},
    {"Ar", 39.948}, {"K", 39.098},  {"Ca", 40.078}, {"Sc", 44.956}, {"Ti", 47.867}, {"V", 50.942},
    {"Cr", 51.996}, {"Mn", 54.938}, {"Fe", 55.845}, {"Co", 58.933}, {"Ni", 58.693}, {"Cu", 63.546},
    {"Zn", 65.38},  {"Ga", 69.723}, {"Ge", 72.630}, {"As", 74.922}, {"Se", 78.971}, {"Br", 79.904},
    {"Kr", 83.798}, {"Rb", 85.468}, {"Sr", 87.62},  {"Y", 88.906},  {"Zr", 91.224}, {"Nb", 92.906},
    {"Mo", 95.95},  {"Tc", 98},     {"Ru", 101.07}, {"Rh", 102.91}, {"Pd", 106.42}, {"Ag", 107.87},
    {"Cd", 112.41}, {"In", 114.82}, {"Sn", 118.71}, {"Sb", 121.76}, {"Te", 127.60}, {"I", 126.90},
    {"Xe", 131.29}, {"Cs", 132.91}, {"Ba", 137.33}, {"La", 138.91}, {"Ce", 140.12}, {"Pr", 140.91},
    {"Nd", 144.24}, {"Pm", 145},    {"Sm", 150.36}, {"Eu", 151.96}, {"Gd", 157.25}, {"Tb", 158.93},
    {"Dy", 162.50}, {"Ho", 164.93}, {"Er", 167.26}, {"Tm", 168.93}, {"Yb", 173.05}, {"Lu", 174.97},
    {"Hf", 178.49}, {"Ta", 180.95}, {"W", 183.84},  {"Re", 186.21}, {"Os", 190.23}, {"Ir", 192.22},
    {"Pt", 195.08}, {"Au", 196.97}, {"Hg", 200.59}, {"Tl", 204.38}, {"Pb", 207.2},  {"Bi", 208.98},
    {"Po", 209},    {"At", 210},    {"Rn", 222},    {"Fr", 223},    {"Ra", 226},    {"Ac", 227},
    {"Th", 232.04}, {"Pa", 231.04}, {"U", 238.03},  {"Np", 237},    {"Pu", 244},    {"Am", 243},
    {"Cm", 247},    {"Bk", 247},    {"Cf", 251},    {"Es", 252},    {"Fm", 257},    {"Md", 0},
    {"No", 0},      {"Lr", 0},      {"Rf", 0},      {"Db", 0},      {"Sg", 0},      {"Bh", 0},
    {"Hs", 0},      {"Mt", 0},      {"Ds", 0},      {"Rg", 0},      {"Cn", 0},      {"Nh", 0},
    {"Fl", 0},      {"Mc", 0},      {"Lv", 0},      {"Ts", 0},      {"Og", 0},
};

}  // namespace

// The pointer is to a string literal, so it stays valid for the whole run and must not be freed.
const char* ElementSymbol(int z) {
  if (z < 1 || z > HighestAtomicNumber) return nullptr;
  return Elements[z].Symbol;
}

int NearestElementByMass(double massAmu) {
  int nearest = 1;
  // Stops before the entries with mass 0. Otherwise a mass of 0.3 would be nearer to 0 than to
  // hydrogen's 1.008 and would pick one of them. The scan goes through all the rest because the
  // masses do not rise steadily: argon has 39.948, potassium after it 39.098.
  for (int z = 2; z <= HighestAtomicNumber; ++z) {
    // The strict comparison keeps the earlier element on a tie: 247 gives 96, not 97. A mass that
    // is not a number never compares as less and gives 1.
    if (std::fabs(Elements[z].StandardMass - massAmu) <
        std::fabs(Elements[nearest].StandardMass - massAmu)) {
      nearest = z;
    }
  }
  return nearest;
}

int AtomicNumberOfSymbol(std::string_view symbol) {
  for (int z = 1; z <= HighestNamedAtomicNumber; ++z) {
    // Compares characters, not pointers, because the other side is a string_view. Entry 0 has to
    // be left out, since a string_view cannot be made from its null symbol.
    if (Elements[z].Symbol == symbol) return z;
  }
  return 0;
}

}  // namespace zanth
