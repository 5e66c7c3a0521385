// emscripten's older C++ library declares std::to_chars and std::from_chars for integers
// only. These give the floating-point forms the game writes and reads: the shortest text
// that reads back to the same value, and a strict read of a whole plain decimal number.
// Included into every file of the browser build; the desktop build uses its library's own.
#pragma once
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace std {

namespace zepholt_compat {
// The fewest significant digits that read back to the same value, written as the shorter of
// the fixed and the scientific form (fixed on a tie), as the standard's to_chars does:
// 100 is "100", not "1e+02"; 1e-05 stays "1e-05".
template <class T>
inline to_chars_result shortest(char* first, char* last, T value) {
  char sci[64], fixed[400];
  int digits = 1, n = 0;
  for (; digits <= 17; ++digits) {
    n = snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
    if (static_cast<T>(strtod(sci, nullptr)) == value) break;
  }
  const char* text = sci;
  // Not a number or infinite: the scientific form is already the only one ("inf", "nan").
  if (const char* e = strchr(sci, 'e')) {
    const int exponent = atoi(e + 1);
    const int decimals = digits - 1 - exponent > 0 ? digits - 1 - exponent : 0;
    const int f = snprintf(fixed, sizeof fixed, "%.*f", decimals, static_cast<double>(value));
    if (f > 0 && f < static_cast<int>(sizeof fixed) && f <= n) {
      text = fixed;
      n = f;
    }
  }
  if (n < 0 || n > last - first) return {last, errc::value_too_large};
  memcpy(first, text, static_cast<size_t>(n));
  return {first + n, errc()};
}

template <class T>
inline from_chars_result read(const char* first, const char* last, T& value) {
  char text[512];
  const size_t n = static_cast<size_t>(last - first);
  // No sign, space or hexadecimal form a plain decimal does not have.
  if (n == 0 || n >= sizeof text || *first == '+' || *first == ' ' ||
      (n > 1 && (first[1] == 'x' || first[1] == 'X')))
    return {first, errc::invalid_argument};
  memcpy(text, first, n);
  text[n] = 0;
  char* end = nullptr;
  errno = 0;
  const double d = strtod(text, &end);
  if (end == text) return {first, errc::invalid_argument};
  if (errno == ERANGE) return {first + (end - text), errc::result_out_of_range};
  value = static_cast<T>(d);
  return {first + (end - text), errc()};
}

template <class T>
inline to_chars_result formatted(char* first, char* last, T value, chars_format format,
                                 int precision) {
  char text[400];
  const char* form = format == chars_format::fixed        ? "%.*f"
                     : format == chars_format::scientific ? "%.*e"
                                                          : "%.*g";
  const int n = snprintf(text, sizeof text, form, precision, static_cast<double>(value));
  if (n < 0 || n >= static_cast<int>(sizeof text) || n > last - first)
    return {last, errc::value_too_large};
  memcpy(first, text, static_cast<size_t>(n));
  return {first + n, errc()};
}
}  // namespace zepholt_compat

inline to_chars_result to_chars(char* first, char* last, float value, chars_format format,
                                int precision) {
  return zepholt_compat::formatted(first, last, value, format, precision);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
  return zepholt_compat::formatted(first, last, value, format, precision);
}

inline to_chars_result to_chars(char* first, char* last, float value) {
  return zepholt_compat::shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return zepholt_compat::shortest(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return zepholt_compat::read(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return zepholt_compat::read(first, last, value);
}

}  // namespace std
