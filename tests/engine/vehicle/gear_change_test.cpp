// The gear-change rule of the car controller: one change per request, none while a change
// goes through, out-of-range targets ignored, and drive cut while the gearbox shifts.
#include <gtest/gtest.h>

#include "truck_fixture.h"

namespace {

using zep::test::addTerrain;
using zep::test::addTruck;
using zep::test::Harness;

TEST(GearChange, FollowsTargetRequestsUpAndDownOneChangeAtATime) {
  Harness h;
  addTerrain(h.app());
  auto t = addTruck(h.app());
  h.frame();
  auto& d = *t.drivetrain;
  const int first = d.neutralGear() + 1;
  ASSERT_EQ(d.gear(), first);  // wakes in the first forward gear

  struct Step {
    int target;
    int expected;
  } steps[] = {
      {first + 1, first + 1},  // up
      {first + 2, first + 2},  // up again
      {first + 1, first + 1},  // down
      {d.neutralGear(), d.neutralGear()},
      {0, 0},                        // reverse
      {-1, 0},                       // below the lowest gear: ignored
      {d.lastGear() + 1, 0},         // beyond the last gear: ignored
      {d.lastGear(), d.lastGear()},  // the last gear itself is fine
  };
  for (const auto& s : steps) {
    t.car->input.targetGear = s.target;
    h.frame();
    EXPECT_EQ(d.gear(), s.expected) << "target " << s.target;
    t.car->input.targetGear = -100;
    h.seconds(d.gearbox.shiftTime + 0.1f);  // let the change go through
    EXPECT_FALSE(d.isShifting());
    EXPECT_EQ(d.gear(), s.expected);
  }
}

TEST(GearChange, NoSecondChangeWhileShiftingAndNoDriveMeanwhile) {
  Harness h;
  addTerrain(h.app());
  auto t = addTruck(h.app());
  auto& d = *t.drivetrain;
  d.gearbox.shiftTime = 0.5f;
  h.seconds(0.5f);
  const int first = d.neutralGear() + 1;
  t.car->input.throttle = 1;
  t.car->input.targetGear = first + 1;
  h.frame();
  ASSERT_TRUE(d.isShifting());
  t.car->input.targetGear = first + 2;  // asked for while the first change goes through
  h.seconds(0.2f);
  EXPECT_EQ(d.gear(), first + 1);
  EXPECT_EQ(d.clutchPosition(), 0.0f);
  for (const auto& w : d.wheels()) EXPECT_EQ(w->motorTorque, 0.0f);
  // Once through, the standing request is taken up.
  h.seconds(0.35f);
  EXPECT_EQ(d.gear(), first + 2);
  EXPECT_TRUE(d.isShifting());
}

TEST(GearChange, AsksForInputOncePerFrame) {
  Harness h;
  addTerrain(h.app());
  auto t = addTruck(h.app());
  h.dt = 0.05f;  // several physics steps per frame
  h.frame(10);
  EXPECT_EQ(t.car->calls, 10);
}

}  // namespace
