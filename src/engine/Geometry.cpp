#include "engine/Geometry.h"

#include <cstdio>

#include "engine/PartnerCells.h"

namespace zanth {

std::string PeriodTooSmall(const LateralPeriod& period, double searchRadius) {
  if (!period.Periodic()) return "";
  const double shortest = period.X < period.Y ? period.X : period.Y;
  // Three cells at least the radius (with its margin) wide: the cells on either side of
  // an atom's are then two different cells, and each image of a partner lies in one.
  const double least = 3 * searchRadius * CellWidthMargin;
  if (period.X > 0 && period.Y > 0 && shortest >= least) return "";
  char text[160];
  std::snprintf(text, sizeof text,
                "The lateral period %.4g x %.4g A is too small for the partner search radius "
                "%.4g A: each side must be at least %.4g A",
                period.X * 1e10, period.Y * 1e10, searchRadius * 1e10, least * 1e10);
  return text;
}

}  // namespace zanth
