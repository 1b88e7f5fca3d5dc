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

#include <array>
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

}  // namespace zanth
