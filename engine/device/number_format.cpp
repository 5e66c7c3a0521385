// The decimal separator comes from a built-in table of languages (and a few regions that
// differ from their language), so the result never depends on which locales the machine
// has generated. Text is produced and read with <charconv>, which ignores the C locale.
#include "engine/device/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace zep {

namespace {

// Languages whose usual decimal mark is a comma.
constexpr std::string_view kCommaLanguages[] = {
    "af", "az", "be", "bg", "br", "bs", "ca", "cs",  "cy",  "da", "de", "el", "eo",
    "es", "et", "eu", "fi", "fo", "fr", "fy", "gl",  "hr",  "hu", "hy", "id", "is",
    "it", "ka", "kk", "ky", "lb", "lt", "lv", "mk",  "mn",  "nb", "nl", "nn", "no",
    "oc", "pl", "pt", "rm", "ro", "ru", "se", "sk",  "sl",  "sq", "sr", "sv", "tg",
    "tk", "tr", "tt", "uk", "uz", "vi", "wa", "ast", "fur", "hsb"};

// Regions that write a point although their language writes a comma (Swiss German and
// Italian, most of Spanish-speaking Central America, Mexico and the United States).
constexpr std::string_view kPointRegions[] = {"de_ch", "de_li", "it_ch",  "es_mx", "es_us",
                                              "es_pr", "es_do", "es_gt",  "es_hn", "es_ni",
                                              "es_pa", "es_sv", "es_419", "es_cu"};

// Regions that write a comma although their language writes a point.
constexpr std::string_view kCommaRegions[] = {"en_za", "ar_dz", "ar_ma", "ar_tn"};

constexpr bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

template <size_t N>
bool contains(const std::string_view (&table)[N], std::string_view s) {
  return std::find(table, table + N, s) != table + N;
}

char separatorFor(std::string_view locale) {
  // "de_DE.UTF-8@euro" and "de-DE" both name language "de", region "de_de".
  locale = locale.substr(0, locale.find_first_of(".@"));
  char key[16];
  size_t n = 0, languageEnd = 0;
  for (char c : locale) {
    if (n == sizeof key) return '.';  // no locale name we know is this long
    if (c == '-') c = '_';
    if (c == '_' && languageEnd == 0) languageEnd = n;
    key[n++] = lower(c);
  }
  if (languageEnd == 0) languageEnd = n;
  const std::string_view region(key, n), language(key, languageEnd);
  if (contains(kPointRegions, region)) return '.';
  if (contains(kCommaRegions, region)) return ',';
  return contains(kCommaLanguages, language) ? ',' : '.';
}

// [+-]? digits (sep digits)? ([eE] [+-]? digits)?  — a separator needs a digit on each side,
// as format() never writes "5," or ",5". Writes the text the way from_chars reads it
// (no '+', a '.') into out; false if it does not fit or is not of that form.
bool normalise(std::string_view s, char separator, bool allowFraction, char* out, size_t capacity,
               size_t& length) {
  size_t i = 0, n = 0;
  auto put = [&](char c) {
    if (n == capacity) return false;
    out[n++] = c;
    return true;
  };
  auto digits = [&]() {
    const size_t start = i;
    while (i < s.size() && isDigit(s[i]))
      if (!put(s[i++])) return false;
    return i > start;
  };
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-' && !put('-')) return false;
    ++i;
  }
  if (!digits()) return false;
  if (allowFraction) {
    if (i < s.size() && s[i] == separator) {
      ++i;
      if (!put('.') || !digits()) return false;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
      ++i;
      if (!put('e')) return false;
      if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        if (!put(s[i++])) return false;
      if (!digits()) return false;
    }
  }
  length = n;
  return i == s.size();
}

template <class T>
std::optional<T> parse(std::string_view text, char separator, bool allowFraction) {
  text = trim(text);
  // Longer texts (hundreds of digits) are legal but never written by format(); they are
  // still read, through a heap buffer.
  char small[64];
  std::string large;
  char* buf = small;
  size_t capacity = sizeof small;
  if (text.size() > capacity) {
    large.resize(text.size());
    buf = large.data();
    capacity = large.size();
  }
  size_t length = 0;
  if (!normalise(text, separator, allowFraction, buf, capacity, length)) return std::nullopt;
  T value{};
  auto [end, ec] = std::from_chars(buf, buf + length, value);
  if (ec != std::errc() || end != buf + length) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(value)) return std::nullopt;
  return value;
}

template <class T>
size_t writeShortest(char* buf, size_t size, T value, char separator) {
  auto [end, ec] = std::to_chars(buf, buf + size, value);
  (void)ec;  // the buffers hold the longest shortest form of a float or double
  const size_t n = static_cast<size_t>(end - buf);
  if (separator != '.') std::replace(buf, buf + n, '.', separator);
  return n;
}

}  // namespace

NumberFormat::NumberFormat(std::string_view locale) { setLocale(locale); }

void NumberFormat::setLocale(std::string_view locale) {
  locale_ = std::string(locale);
  separator_ = separatorFor(locale);
}

std::string NumberFormat::format(float value) const {
  std::string out;
  formatTo(out, value);
  return out;
}

std::string NumberFormat::format(double value) const {
  char buf[32];
  return std::string(buf, writeShortest(buf, sizeof buf, value, separator_));
}

std::string NumberFormat::format(int value) const {
  char buf[16];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  (void)ec;
  return std::string(buf, end);
}

void NumberFormat::formatTo(std::string& out, float value) const {
  char buf[32];
  const size_t n = writeShortest(buf, sizeof buf, value, separator_);
  out.assign(buf, n);
}

std::optional<float> NumberFormat::parseFloat(std::string_view text) const {
  return parse<float>(text, separator_, true);
}

std::optional<double> NumberFormat::parseDouble(std::string_view text) const {
  return parse<double>(text, separator_, true);
}

std::optional<int> NumberFormat::parseInt(std::string_view text) const {
  return parse<int>(text, separator_, false);
}

}  // namespace zep
