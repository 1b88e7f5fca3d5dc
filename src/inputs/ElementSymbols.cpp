/*
 * Finds an atomic number by searching a list of symbols in the order of the periodic table, so a
 * symbol's place is what gives its number.
 */
#include "inputs/ElementSymbols.h"

#include <array>

namespace zanth {

int AtomicNumberOfSymbol(std::string_view symbol) {
  // The order is the data: a symbol added or dropped in the middle would shift the number of each
  // one after it.
  static constexpr std::array<std::string_view, 118> Symbols = {
      "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si", "P",
      "S",  "Cl", "Ar", "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn",
      "Ga", "Ge", "As", "Se", "Br", "Kr", "Rb", "Sr", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh",
      "Pd", "Ag", "Cd", "In", "Sn", "Sb", "Te", "I",  "Xe", "Cs", "Ba", "La", "Ce", "Pr", "Nd",
      "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu", "Hf", "Ta", "W",  "Re",
      "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi", "Po", "At", "Rn", "Fr", "Ra", "Ac", "Th",
      "Pa", "U",  "Np", "Pu", "Am", "Cm", "Bk", "Cf", "Es", "Fm", "Md", "No", "Lr", "Rf", "Db",
      "Sg", "Bh", "Hs", "Mt", "Ds", "Rg", "Cn", "Nh", "Fl", "Mc", "Lv", "Ts", "Og"};
  for (std::size_t k = 0; k < Symbols.size(); ++k) {
    // Places count from 0, so "Cu" at 28 gives 29.
    if (Symbols[k] == symbol) return static_cast<int>(k + 1);
  }
  return 0;
}

}  // namespace zanth
