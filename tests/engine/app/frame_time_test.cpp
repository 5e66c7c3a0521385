// A frame counts at most a third of a second of game time, however long it really took (a
// stall, a breakpoint): game time and its delta take the clamp; unscaled time does not.
#include <gtest/gtest.h>

#include "support/harness.h"

namespace {

TEST(FrameTime, AFrameCountsAtMostAThirdOfASecond) {
  struct Case {
    float frame, counted;
  };
  for (const Case c :
       {Case{0.25f, 0.25f}, Case{1.0f / 3.0f, 1.0f / 3.0f}, Case{2.0f, 1.0f / 3.0f}}) {
    SCOPED_TRACE(c.frame);
    zep::test::Harness h;
    h.dt = c.frame;
    h.frame(3);  // the first frame only starts the clock
    EXPECT_FLOAT_EQ(h.app().time().deltaTime(), c.counted);
    EXPECT_FLOAT_EQ(static_cast<float>(h.app().time().time()), 2 * c.counted);
    EXPECT_FLOAT_EQ(static_cast<float>(h.app().time().unscaledTime()), 2 * c.frame);
  }
}

}  // namespace
