/*
 * Checks conversion between numbers and text under a locale name, which settles whether the
 * decimal separator is a point or a comma. The tests go from choosing the separator to writing and
 * then reading, and the round trip joins both directions by feeding format into parseFloat.
 * Reading is strict: apart from surrounding spaces the whole text must be a number in the locale's
 * own form, and a refusal comes back as an empty optional.
 */
#include "engine/device/number_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using zep::NumberFormat;

TEST(NumberFormat, SeparatorComesFromTheLocaleName) {
  const struct {
    const char* locale;
    char separator;
  } cases[] = {
      {"C", '.'},      {"POSIX", '.'},       {"", '.'},
      {"en_US", '.'},  {"en_GB.UTF-8", '.'}, {"ja_JP", '.'},
      {"xx_YY", '.'},  {"de_DE", ','},       {"de_DE.UTF-8", ','},
      {"de-DE", ','},  {"DE_de", ','},       {"fr_FR@euro", ','},
      {"tr", ','},     {"tr_TR", ','},       {"ru_RU.KOI8-R", ','},
      {"pt_BR", ','},  {"es_ES", ','},       {"nb_NO", ','},
      {"no", ','},     {"vi_VN", ','},       {"id_ID", ','},
      {"de_CH", '.'},  {"it_CH", '.'},       {"es_MX", '.'},
      {"es-419", '.'}, {"en_ZA", ','},       {"dee_DE", '.'},
      {"d", '.'},
  };
  // One object takes each name in turn, so a leftover separator would show: dee_DE must bring back
  // the point after en_ZA set a comma.
  NumberFormat nf;
  for (const auto& c : cases) {
    nf.setLocale(c.locale);
    EXPECT_EQ(nf.decimalSeparator(), c.separator) << c.locale;
    EXPECT_EQ(nf.locale(), c.locale);
  }
}

TEST(NumberFormat, WritesTheShortestTextWithTheLocaleSeparator) {
  const NumberFormat c("C"), de("de_DE");
  const struct {
    float value;
    const char* point;
    const char* comma;
  } cases[] = {
      {12.5f, "12.5", "12,5"},
      {12.0f, "12", "12"},
      {-3.0f, "-3", "-3"},
      {0.0f, "0", "0"},
      {0.1f, "0.1", "0,1"},
      {-0.25f, "-0.25", "-0,25"},
      {1e20f, "1e+20", "1e+20"},
      {1.5e-7f, "1.5e-07", "1,5e-07"},
      {16777216.0f, "16777216", "16777216"},
  };
  for (const auto& t : cases) {
    EXPECT_EQ(c.format(t.value), t.point);
    EXPECT_EQ(de.format(t.value), t.comma);
  }
  EXPECT_EQ(de.format(0.1), "0,1");  // the double's own shortest form, not the float's
  // 2147483648 does not fit an int, so the subtraction keeps the argument an int.
  EXPECT_EQ(c.format(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(de.format(1234567), "1234567");  // no grouping
}

TEST(NumberFormat, FormatToReusesTheCallersBuffer) {
  const NumberFormat de("de_DE");
  std::string out;
  // Room for both texts up front gives neither write a reason to grow the string, so the data
  // pointer has to stay the same.
  out.reserve(32);
  const char* data = out.data();
  de.formatTo(out, 123.456f);
  EXPECT_EQ(out, "123,456");
  de.formatTo(out, -1.0f);
  EXPECT_EQ(out, "-1");
  EXPECT_EQ(out.data(), data);
}

// Every finite float written in either kind of locale reads back to the same bits.
TEST(NumberFormat, FloatsRoundTripExactly) {
  for (const char* locale : {"C", "tr_TR"}) {
    const NumberFormat nf(locale);
    uint32_t x = 0x9e3779b9u;
    int checked = 0;
    for (int i = 0; i < 20000; ++i) {
      // A xorshift step spreads the samples over raw bit patterns, subnormals and huge values
      // included. The seed must not be zero, which this step maps to itself.
      x ^= x << 13, x ^= x >> 17, x ^= x << 5;
      const float f = std::bit_cast<float>(x);
      // An exponent of all ones is infinity or NaN, which parseFloat refuses. That is one pattern
      // in 256, about 78 of the 20000, so the floor of 19000 below leaves ample room.
      if (!std::isfinite(f)) continue;
      const std::string text = nf.format(f);
      const auto back = nf.parseFloat(text);
      ASSERT_TRUE(back.has_value()) << locale << " " << text;
      // Comparing bits catches a lost sign on zero, which == would let through.
      ASSERT_EQ(std::bit_cast<uint32_t>(*back), x) << locale << " " << text;
      ++checked;
    }
    EXPECT_GT(checked, 19000);
    for (float f : {std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(),
                    std::numeric_limits<float>::lowest(), -0.0f})
      EXPECT_EQ(std::bit_cast<uint32_t>(nf.parseFloat(nf.format(f)).value()),
                std::bit_cast<uint32_t>(f));
  }
}

TEST(NumberFormat, ParsesWhatItWritesPlusSignsExponentsAndSpaces) {
  const NumberFormat c("C"), de("de_DE");
  const struct {
    const char* text;
    double value;
    const NumberFormat& nf;
  } cases[] = {
      {"12,5", 12.5, de},     {"  12,5\t\n", 12.5, de}, {"+1,5", 1.5, de},
      {"-0,25e2", -25.0, de}, {"1E3", 1000.0, de},      {"007", 7.0, de},
      {"12.5", 12.5, c},      {"2.5e+3", 2500.0, c},    {"-0", -0.0, c},
  };
  for (const auto& t : cases) {
    ASSERT_TRUE(t.nf.parseFloat(t.text).has_value()) << t.text;
    EXPECT_EQ(*t.nf.parseFloat(t.text), static_cast<float>(t.value)) << t.text;
    EXPECT_EQ(*t.nf.parseDouble(t.text), t.value) << t.text;
  }
  EXPECT_EQ(c.parseDouble("1e39"), 1e39);  // beyond a float, fine for a double
}

TEST(NumberFormat, RejectsAnythingElse) {
  // The no-break space row splits its literal before the 1 because the hex escape would take that
  // digit as well.
  const NumberFormat c("C"), de("de_DE");
  const struct {
    const char* text;
    const NumberFormat& nf;
  } cases[] = {
      {"", de},
      {"   ", de},
      {"abc", de},
      {"12.5", de},
      {"1,2,3", de},
      {"12,", de},
      {",5", de},
      {"1.000,5", de},
      {"12,5", c},
      {"1,5", c},
      {"nan", c},
      {"NaN", c},
      {"inf", c},
      {"-inf", c},
      {"infinity", c},
      {"1e39", c},
      {"1e-50", c},
      {"-1e40", c},
      {"1e", c},
      {"1e+", c},
      {"e5", c},
      {"+", c},
      {"-", c},
      {"+-1", c},
      {"--1", c},
      {"1 2", c},
      {"12a", c},
      {"0x10", c},
      {"1.5.2", c},
      {"\xc2\xa0"
       "1",
       c},
      {"1..5", c},
      {"1e5.5", c},
      {"1f", c},
      {"-.5", c},
      {".", c},
  };
  // Out of range is a refusal, not infinity or zero: 1e39 is above the largest float, about
  // 3.4e38, and 1e-50 is below the smallest subnormal, about 1.4e-45.
  for (const auto& t : cases)
    EXPECT_EQ(t.nf.parseFloat(t.text), std::nullopt) << "\"" << t.text << "\"";
  EXPECT_EQ(c.parseDouble("1e309"), std::nullopt);
  EXPECT_EQ(c.parseDouble("12,5"), std::nullopt);
  EXPECT_EQ(de.parseDouble(""), std::nullopt);
}

TEST(NumberFormat, ParsesIntegers) {
  const NumberFormat de("de_DE");
  EXPECT_EQ(de.parseInt("42"), 42);
  EXPECT_EQ(de.parseInt(" -7 "), -7);
  EXPECT_EQ(de.parseInt("+3"), 3);
  EXPECT_EQ(de.parseInt("2147483647"), 2147483647);
  EXPECT_EQ(de.parseInt("-2147483648"), -2147483647 - 1);
  // One past either end of int is refused, not wrapped, and a digit outside ASCII does not count
  // as one.
  for (const char* bad :
       {"", "2147483648", "-2147483649", "1,0", "1.0", "1e3", "12a", "- 1", "+-1", "0x1f", "٣"})
    EXPECT_EQ(de.parseInt(bad), std::nullopt) << "\"" << bad << "\"";
}

}  // namespace
