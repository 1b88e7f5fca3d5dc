/*
 * Reduces trajectories to rows of figures and turns these into means, standard errors and lines of
 * text. A row comes from SummaryRowOf or is handed in ready-made, and Add keeps it in rows_;
 * nothing is averaged until a figure is asked for. The yields and coefficients take one value per
 * row through Over to MeanOf, so trajectories that gave nothing still count. Lines calls these
 * methods and decides which figures can be stated for the rows at hand.
 */
#include "results/RunSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

#include "inputs/Elements.h"
#include "engine/Constants.h"
#include "results/TrajectoryFigures.h"

namespace zanth::results {

namespace {

// Gives six significant digits, so 1234567 becomes 1.23457e+06. Adding 0.0 turns a negative zero
// into a plain one, which would otherwise print as "-0".
std::string Figure(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", value + 0.0);
  return buffer;
}

// Summed in row order, as the serial run and the merge both sum them.
Estimate MeanOf(const std::vector<double>& values) {
  // For 2, 4 and 6 the mean is 4, the squares sum to 8, s is 2 and the error is 2/√3, about 1.155.
  // No values give a mean of 0 without an error.
  Estimate estimate;
  if (values.empty()) return estimate;
  double sum = 0;
  for (double value : values) sum += value;
  const double n = static_cast<double>(values.size());
  estimate.Mean = sum / n;
  // One value has no spread to estimate, and n - 1 below would be zero.
  if (values.size() < 2) return estimate;
  double squares = 0;
  for (double value : values) squares += (value - estimate.Mean) * (value - estimate.Mean);
  estimate.StandardError = std::sqrt(squares / (n - 1)) / std::sqrt(n);
  estimate.HasError = true;
  return estimate;
}

std::string PlusMinus(const Estimate& estimate) {
  return Figure(estimate.Mean) +
         (estimate.HasError ? " +/- " + Figure(estimate.StandardError) : std::string());
}

// "200 of 200 by the termination energy (mean 224.1 fs), 1 cut short by ...": the ends
// in a fixed order, those that no trajectory had left out.
std::string HowTheyEnded(const std::vector<SummaryRow>& rows) {
  struct End {
    TrajectoryStop Stop;
    const char* Words;
  };
  // A stop that is missing from this list would drop its trajectories from the line, so a new
  // TrajectoryStop needs an entry here.
  static constexpr End Ends[] = {
      {TrajectoryStop::Energy, " by the termination energy"},
      {TrajectoryStop::Time, " by the termination time"},
      {TrajectoryStop::Request, " cut short by a halt, Go to next run or a partner overflow"},
  };
  std::string text;
  for (const End& end : Ends) {
    int count = 0;
    double time = 0;  // fs, summed in row order
    for (const SummaryRow& row : rows) {
      if (row.EndedBy != end.Stop) continue;
      ++count;
      time += row.Time;
    }
    // Also keeps the mean below from dividing by zero.
    if (count == 0) continue;
    char mean[48];
    std::snprintf(mean, sizeof mean, " (mean %.1f fs)", time / count);
    text += (text.empty() ? "" : ", ") + std::to_string(count) + " of " +
            std::to_string(rows.size()) + end.Words + mean;
  }
  return text;
}

// Gives "Au (Z = 79)" when the symbol is known and "Z = 79" when ElementSymbol returns null.
std::string ElementName(int z) {
  const char* symbol = ElementSymbol(z);
  return (symbol != nullptr ? std::string(symbol) + " (Z = " : std::string("Z = ")) +
         std::to_string(z) + (symbol != nullptr ? ")" : "");
}

}  // namespace

const char* TrajectoryStopName(TrajectoryStop stop) {
  switch (stop) {
    case TrajectoryStop::Time:
      return "time";
    case TrajectoryStop::Energy:
      return "energy";
    case TrajectoryStop::Request:
      return "request";
  }
  return "";
}

// Compares with the words of TrajectoryStopName, so both directions share one spelling. The match
// is exact, and for an unknown word stop is left unchanged.
bool TrajectoryStopNamed(std::string_view name, TrajectoryStop& stop) {
  for (const TrajectoryStop each :
       {TrajectoryStop::Time, TrajectoryStop::Energy, TrajectoryStop::Request}) {
    if (name == TrajectoryStopName(each)) {
      stop = each;
      return true;
    }
  }
  return false;
}

SummaryRow SummaryRowOf(const TrajectoryReport& report) {
  SummaryRow row;
  row.Sputtered = report.SputteredCount;
  row.AnalysisSputtered = report.AnalysisSputteredCount;
  row.Reflected = report.ProjectileReflected;
  row.Transmitted = report.ProjectileTransmitted;
  row.ProjectileEnergy = KineticEnergyEV(report.ProjectileMass, report.ProjectileVelX,
                                         report.ProjectileVelY, report.ProjectileVelZ);
  row.EnergyError = report.EnergyError;
  row.EnergyChange = EnergyChange(report);
  row.EnergyChangeRelative = EnergyChangeRelative(report);
  row.EndedBy = report.EndedBy;
  // The same factor as in the table's time column, so a row read back can hold the same figure.
  row.Time = report.ElapsedTime * constants::FemtosecondsPerSecond;
  for (const EmittedAtom& atom : report.Emitted) {
    // Emitted also holds atoms that left through the bottom or that only the final analysis
    // counted. Taking them in would make the yields per element add up to more than the total
    // yield.
    if (!atom.Sputtered) continue;
    row.SputteredAtoms.push_back(
        {atom.AtomicNumber,
         KineticEnergyEV(atom.Mass, atom.VelX, atom.VelY, atom.VelZBeforeBarrier)});
  }
  return row;
}

void RunSummary::Add(const SummaryRow& row) { rows_.push_back(row); }

namespace {

// Makes one value per row, so N in the standard error is the number of trajectories and not of
// atoms.
Estimate Over(const std::vector<SummaryRow>& rows,
              const std::function<double(const SummaryRow&)>& f) {
  std::vector<double> values;
  values.reserve(rows.size());
  for (const SummaryRow& row : rows) values.push_back(f(row));
  return MeanOf(values);
}

}  // namespace

Estimate RunSummary::Yield() const {
  return Over(rows_, [](const SummaryRow& r) { return r.Sputtered; });
}

// A trajectory without this element adds a 0. Counts of 2, 0 and 1 give a mean of 1 with an error
// of 1/√3, about 0.577.
Estimate RunSummary::YieldOf(int atomicNumber) const {
  return Over(rows_, [atomicNumber](const SummaryRow& r) {
    return static_cast<double>(std::count_if(
        r.SputteredAtoms.begin(), r.SputteredAtoms.end(),
        [atomicNumber](const SummaryRow::Atom& a) { return a.AtomicNumber == atomicNumber; }));
  });
}

Estimate RunSummary::AnalysisCount() const {
  return Over(rows_, [](const SummaryRow& r) { return r.AnalysisSputtered; });
}

// The mean of ones and zeros is the fraction reflected: 25 of 100 gives 0.25 with an error of
// about 0.0435.
Estimate RunSummary::ReflectionCoefficient() const {
  return Over(rows_, [](const SummaryRow& r) { return r.Reflected ? 1.0 : 0.0; });
}

Estimate RunSummary::TransmissionCoefficient() const {
  return Over(rows_, [](const SummaryRow& r) { return r.Transmitted ? 1.0 : 0.0; });
}

// Averages over the reflected rows only, so its N can be smaller than Trajectories(). With none
// reflected the mean is 0, which is why Lines asks for it only when there are some.
Estimate RunSummary::ReflectedEnergy() const {
  std::vector<double> energies;
  for (const SummaryRow& row : rows_) {
    if (row.Reflected) energies.push_back(row.ProjectileEnergy);
  }
  return MeanOf(energies);
}

long RunSummary::SputteredAtoms() const {
  long atoms = 0;
  for (const SummaryRow& row : rows_) atoms += static_cast<long>(row.SputteredAtoms.size());
  return atoms;
}

// Weighs atoms equally, not trajectories: 2 and 4 eV from one and 9 eV from another give 5 eV, not
// 6. Needs at least one atom, which Lines checks before the call.
double RunSummary::MeanSputteredEnergy() const {
  double sum = 0;
  for (const SummaryRow& row : rows_) {
    for (const SummaryRow::Atom& atom : row.SputteredAtoms) sum += atom.Energy;
  }
  return sum / static_cast<double>(SputteredAtoms());
}

std::vector<std::string> RunSummary::Lines(const std::string& title) const {
  const int n = Trajectories();
  std::vector<std::string> lines = {title + ": " + std::to_string(n) + " trajectories"};
  // The ranges at the end read the first row, so an empty summary must stop here.
  if (n == 0) return lines;
  lines.push_back("Trajectories ended: " + HowTheyEnded(rows_));
  const std::string perProjectile =
      n > 1 ? " atoms per projectile (standard error s/sqrt(N))"
            : " atoms per projectile (one trajectory: no standard error)";
  lines.push_back("Sputter yield (escape rule): " + PlusMinus(Yield()) + perProjectile);
  if (atomsKnown_) {
    // The set lists an element once, in rising atomic number. An element that never sputtered gets
    // no line.
    std::set<int> elements;
    for (const SummaryRow& row : rows_) {
      for (const SummaryRow::Atom& atom : row.SputteredAtoms) elements.insert(atom.AtomicNumber);
    }
    for (int z : elements) {
      lines.push_back("Sputter yield of " + ElementName(z) + ": " + PlusMinus(YieldOf(z)) +
                      " atoms per projectile");
    }
  } else {
    lines.push_back("Sputter yield per element: not known (merged without the emitted tables)");
  }
  lines.push_back("Final analysis' count (above z = 1 Å moving outward, bound atoms included): " +
                  PlusMinus(AnalysisCount()) + " atoms per projectile");

  int reflected = 0, transmitted = 0;
  for (const SummaryRow& row : rows_) {
    reflected += row.Reflected;
    transmitted += row.Transmitted;
  }
  const std::string of = " of " + std::to_string(n) + " projectiles ";
  std::string reflection = "Reflection coefficient: " + PlusMinus(ReflectionCoefficient()) + " (" +
                           std::to_string(reflected) + of + "reflected";
  if (reflected > 0) reflection += ", their final energy " + PlusMinus(ReflectedEnergy()) + " eV";
  lines.push_back(reflection + ")");
  lines.push_back("Transmission coefficient: " + PlusMinus(TransmissionCoefficient()) + " (" +
                  std::to_string(transmitted) + of + "transmitted)");

  if (!atomsKnown_) {
    lines.push_back(
        "Mean energy of sputtered atoms: not known (merged without the emitted tables)");
  } else if (SputteredAtoms() > 0) {
    lines.push_back("Mean energy of sputtered atoms: " + Figure(MeanSputteredEnergy()) +
                    " eV over " + std::to_string(SputteredAtoms()) +
                    " atoms (kinetic, before the surface barrier)");
  } else {
    lines.push_back("Mean energy of sputtered atoms: none sputtered");
  }

  // The member pointer picks the column to scan. Both limits start from the first row and not from
  // 0, so figures that are all negative keep a negative upper limit.
  auto range = [this](double SummaryRow::*figure, const char* unit) {
    double low = rows_.front().*figure, high = low;
    for (const SummaryRow& row : rows_) {
      low = std::min(low, row.*figure);
      high = std::max(high, row.*figure);
    }
    return Figure(low) + unit + " to " + Figure(high) + unit;
  };
  lines.push_back("Energy error dE/(KE+PE): " + range(&SummaryRow::EnergyError, " %"));
  lines.push_back("Energy change dE: " + range(&SummaryRow::EnergyChange, " eV") + ", " +
                  range(&SummaryRow::EnergyChangeRelative, " %") + " of the projectile energy");
  return lines;
}

}  // namespace zanth::results
