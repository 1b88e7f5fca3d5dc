/*
 * Turns particle records into extended-XYZ text, always appending to a string that the caller owns
 * and writes out. Positions and time change unit by a power of ten, so their decimal digits are
 * kept and only the point moves. Momenta, velocities and masses are divided by a unit in double
 * precision, then printed with the shortest digits of a float. Both paths share one spelling for
 * values that are not finite.
 */
#include "convert/ExtendedXyz.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/Constants.h"

namespace zanth::convert {

namespace {

// As Python, and so ASE and numpy, read them back (the library's own "-nan" they do
// not all take).
void AppendNonFinite(std::string& text, double value) {
  // NaN is tested first because it compares false with everything and would come out as "inf". Its
  // sign is dropped.
  text += std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
}

// The record holds single precision; a converted value is shown at that precision.
void AppendReal(std::string& text, double value) {
  if (!std::isfinite(value)) {
    AppendNonFinite(text, value);
    return;
  }
  char buffer[32];
  // The cast picks the float overload, which gives the shortest text for a float: 0.1f prints as
  // 0.1, where the same value as a double would need 0.10000000149011612.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value));
  text.append(buffer, result.ptr);
}

void AppendInteger(std::string& text, unsigned value) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  text.append(buffer, result.ptr);
}

// Bounds of the decimal exponent after the shift, both included, between which fixed notation is
// used.
constexpr int LowestFixedExponent = -5;
constexpr int HighestFixedExponent = 15;

}  // namespace

// Works on the printed digits and never multiplies, so no rounding creeps in. 1.805e-10f shifted
// by 10 prints as "1.805e-10", the exponent becomes 0, the digits are "1805", and one of them goes
// before the point: "1.805".
void AppendDecimalShifted(std::string& text, float value, int shift) {
  if (!std::isfinite(value)) {
    AppendNonFinite(text, value);
    return;
  }
  char buffer[32];
  const char* end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
  // [-]d[.ddd]e±dd
  const std::string_view scientific(buffer, static_cast<std::size_t>(end - buffer));
  const std::size_t e = scientific.find('e');
  std::string_view mantissa = scientific.substr(0, e);
  std::string_view exponentText = scientific.substr(e + 1);
  // from_chars accepts a minus sign but no plus sign.
  if (exponentText.front() == '+') exponentText.remove_prefix(1);
  int exponent = 0;
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
  exponent += shift;

  if (mantissa.front() == '-') {
    text += '-';
    mantissa.remove_prefix(1);
  }
  std::string digits(1, mantissa.front());
  // A mantissa is either one digit or a digit, a point and more, so anything longer than two
  // characters has decimals from position 2.
  if (mantissa.size() > 2) digits.append(mantissa.substr(2));  // after "d."

  // Zero is caught here because its exponent is only the shift: shifted by 10 it would be padded
  // to eleven zeros.
  if (value == 0 || exponent < LowestFixedExponent || exponent > HighestFixedExponent) {
    text += digits.front();
    if (digits.size() > 1) (text += '.').append(digits, 1);
    if (value != 0) (text += 'e').append(std::to_string(exponent));
    return;
  }
  // 1.805e-12f shifted by 10 has exponent -2, so one zero follows the point: "0.01805".
  if (exponent < 0) {
    text += "0.";
    text.append(static_cast<std::size_t>(-exponent - 1), '0');
    text += digits;
    return;
  }
  const std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
  // Too few digits for the integer part are filled with zeros: 3e-7f shifted by 10 has exponent 3
  // and gives "3000".
  if (digits.size() <= integerDigits) {
    text += digits;
    text.append(integerDigits - digits.size(), '0');
  } else {
    text.append(digits, 0, integerDigits);
    (text += '.').append(digits, integerDigits);
  }
}

// The header takes time and run from the first record, so a frame must hold one sample of one run.
// Masses must not be zero, since velocities divide by them.
void AppendXyzFrame(std::string& text, const std::vector<ParticleRecord>& frame,
                    const support::SpeciesTable& species, MotionColumns motion) {
  using namespace constants;
  const double aseMomentumUnit = std::sqrt(KilogramsPerAmu * JoulesPerEV);  // kg m/s
  // Metres per second in one Å/fs, 1e5.
  const double metresPerSecondPerAngstromPerFs = MetresPerAngstrom * FemtosecondsPerSecond;

  AppendInteger(text, static_cast<unsigned>(frame.size()));
  // ASE takes its kinetic energy from the momenta only, so velocities come with them.
  text += motion == MotionColumns::Momenta
              ? "\nProperties=species:S:1:pos:R:3:momenta:R:3:masses:R:1:index:I:1:run:I:1"
              : "\nProperties=species:S:1:pos:R:3:velo:R:3:momenta:R:3:masses:R:1:index:I:1:"
                "run:I:1";
  text += " Time=";
  AppendDecimalShifted(text, frame.empty() ? 0.0f : frame.front().Time,
                       FemtosecondsPerSecondExponent);
  text += " Run=";
  AppendInteger(text, frame.empty() ? 0u : frame.front().Run);
  text += " pbc=\"F F F\"\n";

  for (const ParticleRecord& r : frame) {
    // The columns from here on must keep the order that the Properties text declares, since
    // readers assign them by position.
    text += species.Symbol(r.Index, r.Mass);
    for (const float position : {r.X, r.Y, r.Z}) {
      text += ' ';
      AppendDecimalShifted(text, position, AngstromsPerMetreExponent);
    }
    if (motion == MotionColumns::Velocities) {
      for (const float momentum : {r.Px, r.Py, r.Pz}) {
        text += ' ';
        AppendReal(text, static_cast<double>(momentum) / r.Mass / metresPerSecondPerAngstromPerFs);
      }
    }
    for (const float momentum : {r.Px, r.Py, r.Pz}) {
      text += ' ';
      AppendReal(text, momentum / aseMomentumUnit);
    }
    text += ' ';
    AppendReal(text, r.Mass / KilogramsPerAmu);
    text += ' ';
    AppendInteger(text, r.Index);
    text += ' ';
    AppendInteger(text, r.Run);
    text += '\n';
  }
}

}  // namespace zanth::convert
