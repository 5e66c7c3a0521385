#include "game/driving/dashboard_readout.h"

#include <charconv>
#include <cmath>

namespace game::driving {

float roundHalfEven(float value) {
  float rounded = std::floor(value);
  const float fraction = value - rounded;  // exact for floats
  if (fraction > 0.5f || (fraction == 0.5f && std::fmod(rounded, 2.0f) != 0.0f)) rounded += 1.0f;
  return rounded;
}

std::string_view speedReadout(float displayValue, ReadoutBuffer& out) {
  float rounded = roundHalfEven(displayValue);
  if (rounded == 0.0f) rounded = 0.0f;  // a tiny negative value shows "0", not "-0"
  // Fixed notation with no decimals writes the whole number itself, however large, so no
  // conversion to int (which would overflow on a runaway value) is needed.
  const auto r =
      std::to_chars(out.data(), out.data() + out.size(), rounded, std::chars_format::fixed, 0);
  if (r.ec != std::errc()) return {};
  return {out.data(), static_cast<size_t>(r.ptr - out.data())};
}

std::string_view gearReadout(int gearIndex, int neutralIndex, ReadoutBuffer& out) {
  if (gearIndex < neutralIndex) return "R";
  if (gearIndex == neutralIndex) return "H";
  // Widened so that extreme indices cannot overflow the difference.
  const long long forward = static_cast<long long>(gearIndex) - neutralIndex;
  const auto r = std::to_chars(out.data(), out.data() + out.size(), forward);
  return {out.data(), static_cast<size_t>(r.ptr - out.data())};
}

}  // namespace game::driving
