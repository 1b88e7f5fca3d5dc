// Embedded-atom potential (EAM, Finnis–Sinclair) as tabulated in the DYNAMO files:
//   E   = Σ_i F_a(ρ_i) + ½ Σ_i Σ_{j≠i} φ_ab(r_ij),      ρ_i = Σ_{j≠i} f_ab(r_ij)
// with a the element of atom i (the host) and b that of its neighbour j, every pair
// counted within the cut-off only (r < Cutoff()). F is tabulated on ρ_k = k·Δρ, f and
// r·φ on r_k = k·Δr (k from 0), in the file's units: eV, Å and the file's density unit.
// For `eam` and `eam/alloy` f depends on the neighbour's element only; `eam/fs` keeps one
// f per ordered pair (host, neighbour). φ is kept as the files keep it, r·φ(r) (eV·Å).
//
// Interpolation: each table is a piecewise cubic in the grid fraction p ∈ [0, 1] of
// interval m, value ((c3 p + c4) p + c5) p + c6 with the knot slopes c5 from the
// fourth-order central difference (f[m+1] − f[m−1])·8/12 − (f[m+2] − f[m−2])/12, one-sided
// and second-order differences at the two knots of each end, so that value and slope are
// continuous at every knot. The slope returned is the exact derivative of that cubic,
// ((d0 p + d1) p + d2) with d = (3 c3, 2 c4, c5)/Δ. This is the interpolation LAMMPS's
// pair_style eam/* uses, with its treatment of the ends: a distance past the last knot
// takes the last knot's value and slope; a density past the table's end ρmax takes the
// value at ρmax extended along the slope there, F(ρmax) + F'(ρmax)(ρ − ρmax), and a
// negative density the first interval's cubic continued.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace zanth {

// The styles by the words that choose them: eam (funcfl), eam/alloy (setfl), eam/fs.
enum class EamStyle { Funcfl, Setfl, FinnisSinclair };

struct EamValueSlope {
  double Value;
  double Slope;
};

struct EamElement {
  int AtomicNumber = 0;
  double Mass = 0;             // amu
  double LatticeConstant = 0;  // Å
  std::string Lattice;         // "fcc", "FCC", "bcc", ... as the file writes it ("" if absent)
  std::string Symbol;          // the setfl element name ("" in a funcfl file)
};

// The tables as a file holds them, in file order, before interpolation.
struct EamTables {
  EamStyle Style = EamStyle::Setfl;
  std::vector<EamElement> Elements;
  int DensityPoints = 0;    // Nρ
  double DensityStep = 0;   // Δρ
  int DistancePoints = 0;   // Nr
  double DistanceStep = 0;  // Δr (Å)
  double Cutoff = 0;        // Å
  // F of each element, Nρ values each.
  std::vector<std::vector<double>> Embedding;
  // f: eam and eam/alloy one per neighbour element; eam/fs one per ordered pair, stored
  // as the file orders them: block of element I, its J-th table at index I·N + J.
  std::vector<std::vector<double>> Density;
  // r·φ for the unordered pair (a ≥ b) at index a(a+1)/2 + b, the file's order.
  std::vector<std::vector<double>> ScaledPair;
};

class EamPotential {
 public:
  // The smallest table the interpolation can take (two knots at each end and one between).
  static constexpr int MinimumPoints = 5;

  // Sets up the interpolation; the tables must be complete, with at least MinimumPoints
  // values each and positive steps (ReadEamFile makes sure of that).
  explicit EamPotential(const EamTables& tables);

  EamStyle Style() const { return style_; }
  int ElementCount() const { return static_cast<int>(elements_.size()); }
  const EamElement& Element(int type) const { return elements_[type]; }
  // The element index of atomic number z, -1 when the file has no such element.
  int TypeOfAtomicNumber(int z) const;
  double Cutoff() const { return cutoff_; }  // Å

  // F(ρ) (eV) and dF/dρ (eV per density unit).
  EamValueSlope Embedding(int type, double rho) const;
  // f(r) of a neighbour at the host (density units) and df/dr (per Å).
  EamValueSlope Density(int host, int neighbour, double r) const;
  // φ(r) (eV) and dφ/dr (eV/Å), from r·φ; r > 0.
  EamValueSlope PairEnergy(int a, int b, double r) const;

 private:
  // Per knot m the slope coefficients d0, d1, d2 and the value coefficients c3 … c6 of
  // the interval [m, m+1].
  using Knot = std::array<double, 7>;

  static void Interpolate(const std::vector<double>& values, double step, Knot* knots);
  // The knot and the fraction p ∈ [0, 1] of a grid coordinate x/Δ, clamped to the table.
  const Knot& DistanceKnot(const Knot* table, double r, double& p) const;
  static EamValueSlope Evaluate(const Knot& k, double p);

  const Knot* EmbeddingTable(int type) const { return &embedding_[type * densityPoints_]; }
  const Knot* DensityTable(int host, int neighbour) const {
    return &density_[densityOf_[host * elements_.size() + neighbour] * distancePoints_];
  }
  const Knot* PairTable(int a, int b) const {
    const int hi = a > b ? a : b, lo = a > b ? b : a;
    return &scaledPair_[(hi * (hi + 1) / 2 + lo) * distancePoints_];
  }

  EamStyle style_;
  std::vector<EamElement> elements_;
  int densityPoints_, distancePoints_;
  double inverseDensityStep_, inverseDistanceStep_;
  double maximumDensity_;  // ρmax = (Nρ − 1)·Δρ
  double cutoff_;
  std::vector<Knot> embedding_, density_, scaledPair_;  // Nρ or Nr knots per table
  std::vector<int> densityOf_;                          // (host, neighbour) → its f table
};

// The lookups are inline: the force passes ask for slopes only and for two tables at
// one distance, and the compiler then drops the values they do not use and finds the
// knot once.
inline EamValueSlope EamPotential::Evaluate(const Knot& k, double p) {
  return {((k[3] * p + k[4]) * p + k[5]) * p + k[6], (k[0] * p + k[1]) * p + k[2]};
}

// The grid coordinate counts knots from 1 as LAMMPS does (x/Δ + 1), so that the
// fraction rounds as there; the clamp before the conversion keeps it defined for any x,
// and a NaN distance or density gives NaN rather than a value from the table.
inline const EamPotential::Knot& EamPotential::DistanceKnot(const Knot* table, double r,
                                                            double& p) const {
  p = r * inverseDistanceStep_ + 1.0;
  const int m = static_cast<int>(std::fmax(1.0, std::fmin(p, distancePoints_ - 1.0)));
  p = std::min(p - m, 1.0);  // a NaN stays NaN
  return table[m - 1];
}

inline EamValueSlope EamPotential::Embedding(int type, double rho) const {
  double p = rho * inverseDensityStep_ + 1.0;
  const int m = static_cast<int>(std::fmax(1.0, std::fmin(p, densityPoints_ - 1.0)));
  p = std::min(p - m, 1.0);  // a NaN stays NaN
  EamValueSlope f = Evaluate(EmbeddingTable(type)[m - 1], p);
  f.Value += f.Slope * std::fmax(rho - maximumDensity_, 0.0);
  return f;
}

inline EamValueSlope EamPotential::Density(int host, int neighbour, double r) const {
  double p;
  const Knot& k = DistanceKnot(DensityTable(host, neighbour), r, p);
  return Evaluate(k, p);
}

inline EamValueSlope EamPotential::PairEnergy(int a, int b, double r) const {
  double p;
  const Knot& k = DistanceKnot(PairTable(a, b), r, p);
  const EamValueSlope z = Evaluate(k, p);
  const double recip = 1.0 / r;
  const double phi = z.Value * recip;
  return {phi, z.Slope * recip - phi * recip};
}

}  // namespace zanth
