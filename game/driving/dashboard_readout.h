// The dashboard's read-outs as text: the digital speed and the gear. Both are written into
// fixed buffers owned by the caller, because the dashboard rewrites them in every GUI pass
// and in every frame for the cab, and per-frame work must not allocate.
#pragma once

#include <array>
#include <string_view>

namespace game::driving {

// Enough for any float written without decimals ("-340282346638528859811704183484516925440")
// and any int.
using ReadoutBuffer = std::array<char, 48>;

// The nearest whole number, exact halves going to the even neighbour (56.5 -> 56,
// 57.5 -> 58), whatever rounding mode the floating-point environment is in.
float roundHalfEven(float value);

// A speed in the display unit, rounded to the nearest whole number with exact halves going
// to the even neighbour (56.5 shows 56, 57.5 shows 58), written without decimals.
std::string_view speedReadout(float displayValue, ReadoutBuffer& out);

// "R" below the neutral gear, "H" in neutral, otherwise the forward gear counted from 1.
std::string_view gearReadout(int gearIndex, int neutralIndex, ReadoutBuffer& out);

}  // namespace game::driving
