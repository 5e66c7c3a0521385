// Numbers as text: the first byte picks the locale, the rest is the text. Whatever the
// text, parsing gives a typed value or "not a number" (never a crash or a made-up 0), and
// every value read back from its own written form is the same value, bit for bit.
// The first bytes of the text are also taken as a raw float, double and int, so values no
// text would reach (denormals, NaNs, extremes) are written and read back too.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/device/number_format.h"
#include "fuzz/fuzz_check.h"

namespace {

// Point and comma locales, spelled the ways a device reports them.
constexpr std::string_view kLocales[] = {"C",           "en_US", "de_DE",      "tr_TR",
                                         "fr_FR.UTF-8", "de-CH", "es_MX@euro", "pt_BR"};

template <class T>
T raw(std::string_view text) {
  T value{};
  std::memcpy(&value, text.data(), std::min(sizeof value, text.size()));
  return value;
}

void checkFloat(const zep::NumberFormat& format, float value) {
  const std::string text = format.format(value);
  const auto back = format.parseFloat(text);
  if (!std::isfinite(value)) {
    ZEP_FUZZ_CHECK(!back, "a non-finite float's text is not a number");
    return;
  }
  ZEP_FUZZ_CHECK(back, "a written float reads back");
  ZEP_FUZZ_CHECK(std::bit_cast<std::uint32_t>(*back) == std::bit_cast<std::uint32_t>(value),
                 "a written float reads back as the same value");
  std::string reused = "left over";
  format.formatTo(reused, value);
  ZEP_FUZZ_CHECK(reused == text, "formatTo writes what format returns");
}

void checkDouble(const zep::NumberFormat& format, double value) {
  const std::string text = format.format(value);
  const auto back = format.parseDouble(text);
  if (!std::isfinite(value)) {
    ZEP_FUZZ_CHECK(!back, "a non-finite double's text is not a number");
    return;
  }
  ZEP_FUZZ_CHECK(back, "a written double reads back");
  ZEP_FUZZ_CHECK(std::bit_cast<std::uint64_t>(*back) == std::bit_cast<std::uint64_t>(value),
                 "a written double reads back as the same value");
}

void checkInt(const zep::NumberFormat& format, int value) {
  const auto back = format.parseInt(format.format(value));
  ZEP_FUZZ_CHECK(back && *back == value, "a written int reads back as the same value");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const zep::NumberFormat format(kLocales[data[0] % std::size(kLocales)]);
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  if (const auto f = format.parseFloat(text)) {
    ZEP_FUZZ_CHECK(std::isfinite(*f), "a parsed float is finite");
    checkFloat(format, *f);
  }
  if (const auto d = format.parseDouble(text)) {
    ZEP_FUZZ_CHECK(std::isfinite(*d), "a parsed double is finite");
    checkDouble(format, *d);
  }
  if (const auto i = format.parseInt(text)) {
    checkInt(format, *i);
    // Whole numbers are numbers: the same text reads as the same double.
    const auto d = format.parseDouble(text);
    ZEP_FUZZ_CHECK(d && *d == static_cast<double>(*i), "an int's text reads as that double");
  }

  checkFloat(format, raw<float>(text));
  checkDouble(format, raw<double>(text));
  checkInt(format, raw<int>(text));
  return 0;
}
