/*
 * Checks that equal seeds give equal sequences, that reseeding restarts one, and that integer and
 * float ranges hold their bounds.
 */
#include "engine/math/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace zep {
namespace {

TEST(Random, SameSeedSameSequence) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const std::uint32_t x = a.next();
    EXPECT_EQ(x, b.next());
    differs |= x != c.next();
  }
  EXPECT_TRUE(differs);
  a.reseed(7);
  Random d(7);
  EXPECT_EQ(a.range(0, 1000), d.range(0, 1000));
}

TEST(Random, RangesStayInBounds) {
  Random r(1);
  std::set<int> seen;
  for (int i = 0; i < 1000; ++i) {
    const int v = r.range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  // With 3 excluded there are five values, and a thousand draws must reach each one.
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(r.range(5, 5), 5);
  // An empty or reversed integer range gives its first argument, while the reversed float range
  // below stays between its two bounds.
  EXPECT_EQ(r.range(5, 2), 5);
  for (int i = 0; i < 100; ++i) {
    const int wide = r.range(INT_MIN, INT_MAX);
    ASSERT_LT(wide, INT_MAX);

    const float f = r.range(0.1f, 0.3f);
    ASSERT_GE(f, 0.1f);
    ASSERT_LE(f, 0.3f);
    const float g = r.range(2.0f, -2.0f);
    ASSERT_GE(g, -2.0f);
    ASSERT_LE(g, 2.0f);
    const float v = r.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
}

}  // namespace
}  // namespace zep
