// The device's number format: the decimal separator comes from the locale ("de_DE" and the
// other comma locales write "12,5"). Floats are written as the shortest text that reads back
// to the same value; parsing accepts exactly what the format writes (plus an optional sign
// and exponent) and reports anything else as an error, never as 0.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zep {

class NumberFormat {
 public:
  explicit NumberFormat(std::string_view locale = "C");

  void setLocale(std::string_view locale);
  const std::string& locale() const { return locale_; }
  char decimalSeparator() const { return separator_; }

  std::string format(float value) const;
  std::string format(double value) const;
  std::string format(int value) const;
  // Writes into a caller-owned buffer (no allocation when it has the capacity).
  void formatTo(std::string& out, float value) const;

  std::optional<float> parseFloat(std::string_view text) const;
  std::optional<double> parseDouble(std::string_view text) const;
  std::optional<int> parseInt(std::string_view text) const;

 private:
  std::string locale_;
  char separator_ = '.';
};

}  // namespace zep
