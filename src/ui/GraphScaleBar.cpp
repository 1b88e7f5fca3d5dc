#include "ui/GraphScaleBar.h"

#include <cmath>

namespace zanth::ui {

namespace {

constexpr double MetresPerAngstrom = 1e-10;
constexpr double Steps[] = {5, 2, 1};  // times a power of ten, longest first

}  // namespace

ScaleBar ChooseScaleBar(double pixelsPerMetre, int maxPixels) {
  const double pixelsPerAngstrom = pixelsPerMetre * MetresPerAngstrom;
  if (!std::isfinite(pixelsPerAngstrom) || pixelsPerAngstrom <= 0 || maxPixels < 1) return {};
  const double longest = maxPixels / pixelsPerAngstrom;  // Å
  if (!std::isfinite(longest)) return {};
  // The decade below as well: the logarithm or the rounding of the length may carry a
  // bar a hair past the limit.
  const double decade = std::pow(10.0, std::floor(std::log10(longest)));
  for (const double power : {decade, decade / 10}) {
    for (const double step : Steps) {
      const double angstroms = step * power;
      const double pixels = std::round(angstroms * pixelsPerAngstrom);
      if (pixels <= maxPixels && pixels >= 1) return {angstroms, static_cast<int>(pixels)};
    }
  }
  return {};
}

QString ScaleBarLabel(double angstroms) {
  return QString::number(angstroms, 'g', 6) + QString::fromUtf8(" Å");
}

}  // namespace zanth::ui
