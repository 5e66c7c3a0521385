// The touch driving input: which touch phases hold a button, several fingers and
// overlapping buttons, the one-shift-per-tap gear rule, the steering read from the angle
// text (in a comma locale too), and what happens when that text or a button is missing.
#include "game/driving/mobile_car_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/alloc_counter.h"
#include "touch_truck.h"

namespace {

using driving_test::TouchTruck;
using game::driving::MobileCarController;

constexpr float kPressed = 0.37f;
constexpr float kReleased = 0.47f;

struct HeldButton {
  const char* name;
  zep::UiImage* TouchTruck::*image;
  float zep::CarController::*input;
};
const HeldButton kHeldButtons[] = {
    {"throttle", &TouchTruck::throttle, &MobileCarController::throttleInput},
    {"brake", &TouchTruck::brake, &MobileCarController::brakeInput},
    {"handbrake", &TouchTruck::handbrake, &MobileCarController::handbrakeInput},
};

TEST(MobileCarController, HeldButtonsCountEveryPhaseButEndedAndShowIt) {
  for (const HeldButton& b : kHeldButtons) {
    SCOPED_TRACE(b.name);
    TouchTruck t;
    zep::UiImage* image = t.*b.image;
    const glm::vec2 at = TouchTruck::centreOf(image);
    auto input = [&] { return t.car->*b.input; };
    EXPECT_EQ(input(), 0);
    EXPECT_FLOAT_EQ(TouchTruck::alphaOf(image), kReleased);

    t.h.touchBegin(0, at);  // began
    t.h.frame();
    EXPECT_EQ(input(), 1);
    EXPECT_FLOAT_EQ(TouchTruck::alphaOf(image), kPressed);
    t.h.frame(3);  // stationary
    EXPECT_EQ(input(), 1);
    EXPECT_FLOAT_EQ(TouchTruck::alphaOf(image), kPressed);
    t.h.touchMove(0, at + glm::vec2(10, 10));  // moved, still on it
    t.h.frame();
    EXPECT_EQ(input(), 1);
    t.h.touchEnd(0);  // ended: no longer held, in that very frame
    t.h.frame();
    EXPECT_EQ(input(), 0);
    EXPECT_FLOAT_EQ(TouchTruck::alphaOf(image), kReleased);

    t.h.touchBegin(1, at);
    t.h.frame();
    t.h.touchCancel(1);  // cancelled still counts
    t.h.frame();
    EXPECT_EQ(input(), 1);
    EXPECT_FLOAT_EQ(TouchTruck::alphaOf(image), kPressed);
    t.h.frame();
    EXPECT_EQ(input(), 0);

    // The colour keeps its red, green and blue.
    const zep::Color c = image->color();
    EXPECT_FLOAT_EQ(c.r, 0.2f);
    EXPECT_FLOAT_EQ(c.g, 0.4f);
    EXPECT_FLOAT_EQ(c.b, 0.6f);
  }
}

TEST(MobileCarController, TwoFingersGiveOneAndASlidingFingerHoldsWhileOnTheButton) {
  TouchTruck t;
  const glm::vec2 gas = TouchTruck::centreOf(t.throttle);
  t.h.touchBegin(0, gas);
  t.h.touchBegin(1, gas + glm::vec2(20, 0));
  t.h.frame();
  EXPECT_EQ(t.car->throttleInput, 1);
  t.h.touchEnd(0);
  t.h.touchEnd(1);
  t.h.frame();
  EXPECT_EQ(t.car->throttleInput, 0);

  // A finger landing beside the button and sliding onto it presses it, unlike a button on
  // a pointer press; sliding off releases it in the next frame.
  t.h.touchBegin(2, {600, 400});
  t.h.frame();
  EXPECT_EQ(t.car->throttleInput, 0);
  t.h.touchMove(2, gas);
  t.h.frame();
  EXPECT_EQ(t.car->throttleInput, 1);
  t.h.touchMove(2, {600, 400});
  t.h.frame();
  EXPECT_EQ(t.car->throttleInput, 0);
  EXPECT_FLOAT_EQ(TouchTruck::alphaOf(t.throttle), kReleased);
}

TEST(MobileCarController, OneFingerOnOverlappingButtonsPressesBoth) {
  TouchTruck t;
  t.brake->setPixelInset({1100, 40, 100, 100});  // its right half lies over the throttle
  t.gearUp->setPixelInset({1100, 40, 100, 100});
  const int gear = t.drivetrain->gear();
  t.h.touchBegin(0, {1170, 90});
  t.h.frame();
  EXPECT_EQ(t.car->throttleInput, 1);
  EXPECT_EQ(t.car->brakeInput, 1);
  EXPECT_EQ(t.car->targetGear, gear + 1);
  EXPECT_FLOAT_EQ(TouchTruck::alphaOf(t.throttle), kPressed);
  EXPECT_FLOAT_EQ(TouchTruck::alphaOf(t.brake), kPressed);
  EXPECT_FLOAT_EQ(TouchTruck::alphaOf(t.gearUp), kPressed);
}

TEST(MobileCarController, AGearButtonShiftsOnceInTheFrameItsTouchBegan) {
  TouchTruck t;
  const int first = t.drivetrain->gear();
  t.h.touchBegin(0, TouchTruck::centreOf(t.gearUp));
  t.h.frame();
  EXPECT_EQ(t.car->targetGear, first + 1);
  EXPECT_EQ(t.drivetrain->gear(), first + 1);
  EXPECT_FLOAT_EQ(TouchTruck::alphaOf(t.gearUp), kPressed);
  t.h.frame(20);  // still held
  EXPECT_EQ(t.drivetrain->gear(), first + 1);
  EXPECT_EQ(t.car->targetGear, first + 1);
  EXPECT_FLOAT_EQ(TouchTruck::alphaOf(t.gearUp), kReleased);
  t.h.touchEnd(0);
  t.h.frame();

  // Each tap is one shift; down taps come back.
  for (int i = 0; i < 2; ++i) t.h.tap(TouchTruck::centreOf(t.gearUp));
  EXPECT_EQ(t.drivetrain->gear(), first + 3);
  for (int i = 0; i < 3; ++i) t.h.tap(TouchTruck::centreOf(t.gearDown));
  EXPECT_EQ(t.drivetrain->gear(), first);

  // Up and down in the same frame cancel out.
  t.h.touchBegin(0, TouchTruck::centreOf(t.gearUp));
  t.h.touchBegin(1, TouchTruck::centreOf(t.gearDown));
  t.h.frame();
  EXPECT_EQ(t.car->targetGear, first);
  EXPECT_FLOAT_EQ(TouchTruck::alphaOf(t.gearUp), kPressed);
  EXPECT_FLOAT_EQ(TouchTruck::alphaOf(t.gearDown), kPressed);
  t.h.touchEnd(0);
  t.h.touchEnd(1);
  t.h.frame();
  EXPECT_EQ(t.drivetrain->gear(), first);

  // Down from the lowest gear asks for one the package ignores.
  while (t.drivetrain->gear() > 0) t.h.tap(TouchTruck::centreOf(t.gearDown));
  t.h.touchBegin(0, TouchTruck::centreOf(t.gearDown));
  t.h.frame();
  EXPECT_EQ(t.car->targetGear, -1);
  EXPECT_EQ(t.drivetrain->gear(), 0);
}

TEST(MobileCarController, SteeringIsTheAngleTextOverMinusFiveHundred) {
  struct Case {
    const char* locale;
    const char* text;
    float steer;
  } cases[] = {
      {"C", "250", -0.5f},    {"C", "-500", 1.0f},        {"C", "0", 0.0f},
      {"C", "12.5", -0.025f}, {"de_DE", "12,5", -0.025f}, {"de_DE", "-500", 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.locale << " " << c.text);
    TouchTruck t(c.locale);
    t.angleText->setText(c.text);
    t.h.frame();
    EXPECT_FLOAT_EQ(t.car->steerInput, c.steer);
  }
}

TEST(MobileCarController, AnAngleTextThatIsNoNumberKeepsLastFramesInputs) {
  // "12.5" is no number where the separator is a comma.
  for (const char* bad : {"", "abc", "12.5"}) {
    SCOPED_TRACE(bad);
    TouchTruck t("de_DE");
    t.angleText->setText("100");
    t.h.touchBegin(0, TouchTruck::centreOf(t.throttle));
    t.h.frame();
    ASSERT_EQ(t.car->throttleInput, 1);
    t.car->clutchInput = 0.5f;
    t.car->startEngineInput = true;

    t.angleText->setText(bad);
    t.h.touchEnd(0);
    t.h.frame(3);
    EXPECT_EQ(t.car->throttleInput, 1);
    EXPECT_FLOAT_EQ(t.car->steerInput, -0.2f);
    EXPECT_FLOAT_EQ(TouchTruck::alphaOf(t.throttle), kPressed);
    EXPECT_EQ(t.car->clutchInput, 0) << "set before the text is read";
    EXPECT_FALSE(t.car->startEngineInput);

    t.angleText->setText("0");
    t.h.frame();
    EXPECT_EQ(t.car->throttleInput, 0);
    EXPECT_EQ(t.car->steerInput, 0);
  }
}

TEST(MobileCarController, AMissingAngleTextStopsTheStepAndIsLoggedOnce) {
  TouchTruck t;
  t.h.touchBegin(0, TouchTruck::centreOf(t.brake));
  t.h.frame();
  ASSERT_EQ(t.car->brakeInput, 1);
  t.car->volante = nullptr;
  t.h.touchEnd(0);
  t.h.frame(3);
  EXPECT_EQ(t.car->brakeInput, 1);
  EXPECT_EQ(t.h.log().count("MissingReference: MobileCarController"), 1);
}

TEST(MobileCarController, AbsentButtonsAndPicturesAreSkipped) {
  TouchTruck t;
  t.car->throttleButton.reset();          // no record
  t.car->brakeButton->texture = nullptr;  // a record without its picture
  t.car->gearUpButton.reset();
  t.throttle->setColor(zep::Color::white());
  t.brake->setColor(zep::Color::white());
  t.h.touchBegin(0, TouchTruck::centreOf(t.throttle));
  t.h.touchBegin(1, TouchTruck::centreOf(t.brake));
  t.h.touchBegin(2, TouchTruck::centreOf(t.handbrake));
  t.h.touchBegin(3, TouchTruck::centreOf(t.gearUp));
  const int gear = t.drivetrain->gear();
  t.h.frame();
  EXPECT_EQ(t.car->throttleInput, 0);
  EXPECT_EQ(t.car->brakeInput, 0);
  EXPECT_EQ(t.car->handbrakeInput, 1);
  EXPECT_EQ(t.car->targetGear, gear);
  EXPECT_FLOAT_EQ(TouchTruck::alphaOf(t.throttle), 1.0f) << "no longer this controller's";
  EXPECT_FLOAT_EQ(TouchTruck::alphaOf(t.brake), 1.0f);
  EXPECT_EQ(t.h.log().count("MissingReference"), 0);
}

TEST(MobileCarController, WarmFramesOfDrivingAllocateNothing) {
  TouchTruck t("de_DE");
  t.angleText->setText("-12,5");
  // Frames built up front and fed straight to the App, so only the frame itself counts:
  // throttle and handbrake held, the throttle finger wobbling, and gear taps.
  const glm::vec2 gas = TouchTruck::centreOf(t.throttle);
  const glm::vec2 hand = TouchTruck::centreOf(t.handbrake);
  const glm::vec2 up = TouchTruck::centreOf(t.gearUp);
  std::vector<zep::FrameInput> frames(120);
  for (size_t i = 0; i < frames.size(); ++i) {
    zep::FrameInput& f = frames[i];
    f.deltaTime = t.h.dt;
    f.screenWidth = t.h.width;
    f.screenHeight = t.h.height;
    const auto phase = i == 0 ? zep::TouchPhase::Began : zep::TouchPhase::Moved;
    f.touches.push_back({0, gas + glm::vec2(static_cast<float>(i % 5), 0), {0, 0}, phase});
    f.touches.push_back(
        {1, hand, {0, 0}, i == 0 ? zep::TouchPhase::Began : zep::TouchPhase::Stationary});
    if (i % 20 == 10) f.touches.push_back({2, up, {0, 0}, zep::TouchPhase::Began});
    if (i % 20 == 11) f.touches.push_back({2, up, {0, 0}, zep::TouchPhase::Ended});
  }
  for (size_t i = 0; i < 60; ++i) t.h.app().frame(frames[i]);
  {
    zep::test::AllocationCount count;
    for (size_t i = 60; i < frames.size(); ++i) t.h.app().frame(frames[i]);
    EXPECT_EQ(count.allocations(), 0u);
  }
  EXPECT_EQ(t.car->throttleInput, 1);
  EXPECT_EQ(t.car->handbrakeInput, 1);
  EXPECT_FLOAT_EQ(t.car->steerInput, 0.025f);
}

}  // namespace
