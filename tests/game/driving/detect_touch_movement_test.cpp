// Two-finger gesture values: which touch sets give nothing at all, the quarter turn, the
// pinch, and a turn across the 0/360 direction reading as the small turn it is.
#include "game/driving/detect_touch_movement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/trigonometric.hpp>
#include <vector>

#include "engine/input/input.h"

namespace {

using game::driving::DetectTouchMovement;
using zep::TouchPhase;

constexpr float kRatio = 1.5707963705062866f;

zep::Touch finger(int id, glm::vec2 p, TouchPhase phase) {
  return zep::Touch{id, p, {0, 0}, phase};
}

// Feeds two frames to a fresh Input (so the second carries movement since the first) and
// calculates the gestures of the second.
struct Gesture {
  zep::Input input;
  void frames(const std::vector<zep::Touch>& first, const std::vector<zep::Touch>& second) {
    zep::FrameInput f;
    f.touches = first;
    input.beginFrame(f);
    f.touches = second;
    input.beginFrame(f);
    DetectTouchMovement::Calculate(input);
  }
};

void poisonGestureValues() {
  DetectTouchMovement::turnAngleDelta = DetectTouchMovement::turnAngle = 7;
  DetectTouchMovement::pinchDistanceDelta = DetectTouchMovement::pinchDistance = 7;
}

void expectAllZero() {
  EXPECT_EQ(DetectTouchMovement::turnAngleDelta, 0);
  EXPECT_EQ(DetectTouchMovement::turnAngle, 0);
  EXPECT_EQ(DetectTouchMovement::pinchDistanceDelta, 0);
  EXPECT_EQ(DetectTouchMovement::pinchDistance, 0);
}

TEST(DetectTouchMovement, GivesNothingUnlessExactlyTwoFingersAndOneOfThemMoved) {
  const glm::vec2 a0{100, 100}, b0{200, 100}, c0{300, 300};
  const glm::vec2 a1{90, 110}, b1{240, 160}, c1{320, 280};
  struct Case {
    const char* name;
    std::vector<zep::Touch> first, second;
  } cases[] = {
      {"no touch", {}, {}},
      {"one finger moving", {finger(0, a0, TouchPhase::Began)}, {finger(0, a1, TouchPhase::Moved)}},
      {"three fingers moving",
       {finger(0, a0, TouchPhase::Began), finger(1, b0, TouchPhase::Began),
        finger(2, c0, TouchPhase::Began)},
       {finger(0, a1, TouchPhase::Moved), finger(1, b1, TouchPhase::Moved),
        finger(2, c1, TouchPhase::Moved)}},
      {"two fingers, neither moved",
       {finger(0, a0, TouchPhase::Began), finger(1, b0, TouchPhase::Began)},
       {finger(0, a0, TouchPhase::Stationary), finger(1, b0, TouchPhase::Stationary)}},
      // Positions changed, but no finger reports the moved phase.
      {"two fingers, one just began, one ending",
       {finger(0, a0, TouchPhase::Began)},
       {finger(0, a1, TouchPhase::Ended), finger(1, b1, TouchPhase::Began)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    poisonGestureValues();
    Gesture g;
    g.frames(c.first, c.second);
    expectAllZero();
  }
}

TEST(DetectTouchMovement, AQuarterTurnCounterClockwiseGivesNinetyTimesTheTurnRatio) {
  // The second finger swings from the right of the first to above it at the same distance:
  // a pure turn, so the pinch values fall back to 0.
  Gesture g;
  g.frames(
      {finger(0, {100, 100}, TouchPhase::Began), finger(1, {200, 100}, TouchPhase::Began)},
      {finger(0, {100, 100}, TouchPhase::Stationary), finger(1, {100, 200}, TouchPhase::Moved)});
  EXPECT_NEAR(DetectTouchMovement::turnAngle, 90.0f, 1e-3f);
  EXPECT_NEAR(DetectTouchMovement::turnAngleDelta, 90.0f * kRatio, 1e-3f);
  EXPECT_EQ(DetectTouchMovement::pinchDistanceDelta, 0);
  EXPECT_EQ(DetectTouchMovement::pinchDistance, 0);
}

TEST(DetectTouchMovement, FingersMovingApartGiveThePinchAndNoTurn) {
  Gesture g;
  g.frames({finger(0, {100, 100}, TouchPhase::Began), finger(1, {200, 100}, TouchPhase::Began)},
           {finger(0, {75, 100}, TouchPhase::Moved), finger(1, {225, 100}, TouchPhase::Moved)});
  EXPECT_FLOAT_EQ(DetectTouchMovement::pinchDistance, 150.0f);
  EXPECT_FLOAT_EQ(DetectTouchMovement::pinchDistanceDelta, 50.0f);
  EXPECT_EQ(DetectTouchMovement::turnAngle, 0);
  EXPECT_EQ(DetectTouchMovement::turnAngleDelta, 0);

  // Closing again reads negative.
  g.frames(
      {finger(0, {100, 100}, TouchPhase::Began), finger(1, {200, 100}, TouchPhase::Began)},
      {finger(0, {100, 100}, TouchPhase::Stationary), finger(1, {160, 100}, TouchPhase::Moved)});
  EXPECT_FLOAT_EQ(DetectTouchMovement::pinchDistance, 60.0f);
  EXPECT_FLOAT_EQ(DetectTouchMovement::pinchDistanceDelta, -40.0f);
}

TEST(DetectTouchMovement, DirectionIsCounterClockwiseFromRightAndTurnsAcrossZeroStaySmall) {
  // The first finger stays at the origin of the turn; the second moves from one bearing to
  // another on a circle of radius 100 (bearings in degrees, counter-clockwise from +x).
  struct Case {
    float from, to;
    float angle;  // expected direction this frame
    float delta;  // expected turn before scaling
  } cases[] = {
      {0, 45, 45, 45},      {170, 190, 190, 20},
      {260, 280, 280, 20},  {350, 10, 10, 20},  // across 0/360 counter-clockwise
      {10, 350, 350, -20},                      // and clockwise
      {300, 240, 240, -60},                     // clockwise, below the first finger
  };
  const glm::vec2 centre{400, 300};
  auto at = [&](float degrees) {
    const float r = glm::radians(degrees);
    return centre + 100.0f * glm::vec2(std::cos(r), std::sin(r));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    Gesture g;
    g.frames({finger(0, centre, TouchPhase::Began), finger(1, at(c.from), TouchPhase::Began)},
             {finger(0, centre, TouchPhase::Stationary), finger(1, at(c.to), TouchPhase::Moved)});
    EXPECT_NEAR(DetectTouchMovement::turnAngle, c.angle, 1e-2f);
    EXPECT_NEAR(DetectTouchMovement::turnAngleDelta, c.delta * kRatio, 2e-2f);
  }
}

}  // namespace
