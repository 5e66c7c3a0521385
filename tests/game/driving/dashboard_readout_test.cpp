// The dashboard's speed and gear texts.
#include "game/driving/dashboard_readout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using game::driving::gearReadout;
using game::driving::ReadoutBuffer;
using game::driving::speedReadout;

TEST(DashBoardReadout, SpeedRoundsToTheNearestWholeNumberWithHalvesToEven) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {15 * 3.6f, "54"}, {10 * 2.237f, "22"}, {56.5f, "56"},    {57.5f, "58"},
      {0.5f, "0"},       {1.5f, "2"},         {56.49f, "56"},   {56.51f, "57"},
      {0.0f, "0"},       {-0.3f, "0"},        {199.99f, "200"},
  };
  ReadoutBuffer buffer{};
  // One buffer serves each case in turn, so a short text after a longer one must show no leftover
  // digits.
  for (const Case& c : cases) EXPECT_EQ(speedReadout(c.value, buffer), c.text) << c.value;

  // A runaway value still fits the buffer and is written as whole digits, not an exponent.
  const std::string huge(speedReadout(3.0e38f, buffer));
  // 3.0e38 is still below the float maximum and has 38 digits after its leading one.
  EXPECT_EQ(huge.size(), 39u);
  EXPECT_EQ(huge.find_first_not_of("0123456789"), std::string::npos) << huge;
}

// The text depends on gear minus neutral: 12 over 2 gives 10, zero gives H, and a negative
// difference gives R however large, as with -3 over 0.
TEST(DashBoardReadout, GearIsCountedFromNeutral) {
  struct Case {
    int gear, neutral;
    const char* text;
  } cases[] = {
      {0, 1, "R"}, {1, 1, "H"}, {2, 1, "1"}, {7, 1, "6"}, {-3, 0, "R"}, {0, 0, "H"}, {12, 2, "10"},
  };
  ReadoutBuffer buffer{};
  for (const Case& c : cases)
    EXPECT_EQ(gearReadout(c.gear, c.neutral, buffer), c.text) << c.gear << " over " << c.neutral;
}

}  // namespace
