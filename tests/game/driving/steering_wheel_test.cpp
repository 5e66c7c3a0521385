// The on-screen steering wheels: the finger's bearing, turning with a held finger on either
// half, the dead zone round the centre, the limits, the spring back, the angle text in the
// device's number format and the drawing turned about the pivot.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/vec3.hpp>

#include "engine/ui/ui_text.h"
#include "game/driving/kontrol.h"
#include "game/driving/kontrolmobile.h"
#include "game/driving/steering_wheel_rules.h"
#include "support/alloc_counter.h"
#include "support/harness.h"

namespace driving_test {

using game::driving::kontrol;
using game::driving::kontrolmobile;
namespace wheel = game::driving::wheel;

// On the harness's 1280 × 720 screen the touch wheel is a 400-pixel square 8 pixels from
// the bottom-left corner: its centre is (208, 208) in screen pixels.
constexpr glm::vec2 kCentre{208, 208};

glm::vec2 at(float dx, float dy) { return kCentre + glm::vec2(dx, dy); }

struct TouchWheel {
  zep::test::Harness h;
  kontrolmobile* w = nullptr;
  zep::UiText* text = nullptr;

  explicit TouchWheel(zep::AppConfig config = zep::test::testConfig()) : h(std::move(config)) {
    auto& o = h.app().createObject("Wheel");
    text = &o.addComponent<zep::UiText>();
    w = &o.addComponent<kontrolmobile>();
    w->kol = text;
    h.frame();  // starts
  }
  // Grabs the wheel with finger `id` at p (one frame).
  void grab(glm::vec2 p, int id = 0) {
    h.touchBegin(id, p);
    h.frame();
  }
  void move(glm::vec2 p, int id = 0) {
    h.touchMove(id, p);
    h.frame();
  }
  // Drags finger `id` a quarter turn at a time, `quarters` times, counter-clockwise from
  // straight up (negative: clockwise), radius 150. Which half of the wheel the finger is on
  // in the new frame gives the sign, so the top and bottom stops sit just on the half the
  // finger is coming from.
  void turn(int quarters, int id = 0) {
    const glm::vec2 ccw[] = {at(-150, 0), at(-0.5f, -150), at(150, 0), at(0.5f, 150)};
    const glm::vec2 cw[] = {at(150, 0), at(0.5f, -150), at(-150, 0), at(-0.5f, 150)};
    for (int i = 0; i < std::abs(quarters); ++i) move(quarters > 0 ? ccw[i % 4] : cw[i % 4], id);
  }
};

TEST(SteeringWheel, BearingIsTheUnsignedAngleFromStraightUp) {
  struct Case {
    glm::vec2 offset;
    float bearing;
  } cases[] = {{{0, 100}, 0},    {{100, 100}, 45},    {{100, 0}, 90}, {{-100, 0}, 90},
               {{0, -100}, 180}, {{-100, -100}, 135}, {{0, 0}, 0}};
  for (const Case& c : cases)
    EXPECT_NEAR(wheel::bearing(kCentre + c.offset, kCentre), c.bearing, 1e-4f)
        << c.offset.x << ", " << c.offset.y;
}

TEST(SteeringWheel, SquareAndCentreAreFixedAtStart) {
  TouchWheel t;
  EXPECT_EQ(t.w->wheelPosition, (zep::Rect{8, 312, 400, 400}));
  EXPECT_EQ(t.w->wheelCenter, kCentre);
  EXPECT_FLOAT_EQ(t.w->wheelFreeSpeed, 550.0f);
  t.h.height = 1080;
  t.h.frame();
  EXPECT_EQ(t.w->wheelCenter, kCentre);
}

// Both wheels keep their share of the height on landscape phones, 4:3 included, to the
// bit; on a portrait phone that share is wider than the screen, so the square is held to
// a share of the width and stays clear of the pedals and buttons on the right.
TEST(SteeringWheel, SideIsAShareOfTheHeightThatStaysClearOfTheRightHandButtons) {
  const struct {
    int W, H;
    float touchSide, pointerSide;
  } cases[] = {
      {800, 480, 480 / 1.7999999523162842f, 240},  {1024, 768, 768 / 1.7999999523162842f, 384},
      {1600, 900, 900 / 1.7999999523162842f, 450}, {2340, 1080, 1080 / 1.7999999523162842f, 540},
      {1080, 2340, 1080 * 0.43f, 1080 * 0.43f},    {480, 800, 480 * 0.43f, 480 * 0.43f},
  };
  for (const auto& c : cases) {
    zep::test::Harness h;
    h.width = c.W;
    h.height = c.H;
    auto& o = h.app().createObject("Wheels");
    auto& text = o.addComponent<zep::UiText>();
    auto& touch = o.addComponent<kontrolmobile>();
    auto& pointer = o.addComponent<kontrol>();
    touch.kol = &text;
    pointer.koltext = &text;
    h.frame();
    const float H = static_cast<float>(c.H);
    EXPECT_EQ(touch.wheelPosition, (zep::Rect{8, H - c.touchSide - 8, c.touchSide, c.touchSide}))
        << c.W << "x" << c.H;
    EXPECT_EQ(pointer.wheelPosition,
              (zep::Rect{8, H - c.pointerSide - 8, c.pointerSide, c.pointerSide}))
        << c.W << "x" << c.H;
  }
}

TEST(SteeringWheel, CounterClockwiseTurnRaisesTheAngleOnBothHalves) {
  TouchWheel t;
  t.grab(at(0, 150));
  EXPECT_TRUE(t.w->wheelBeingHeld);
  t.move(at(-150, 0));  // left half: bearing 0 -> 90
  EXPECT_NEAR(t.w->angle, 90, 1e-3f);
  t.move(at(-0.5f, -150));  // bottom, still on the left half: bearing -> ~180
  EXPECT_NEAR(t.w->angle, 180, 0.5f);
  t.move(at(150, 0));  // right half: the bearing falls 180 -> 90, which is subtracted
  EXPECT_NEAR(t.w->angle, 270, 0.5f);
  // Back the other way: clockwise lowers it again.
  t.move(at(0.5f, -150));
  t.move(at(-150, 0));
  EXPECT_NEAR(t.w->angle, 90, 0.5f);
}

TEST(SteeringWheel, MovingOverTheTopAtTheSameBearingLeavesTheAngle) {
  TouchWheel t;
  t.grab(at(-50, 100));
  t.move(at(50, 100));
  EXPECT_FLOAT_EQ(t.w->angle, 0.0f);
}

TEST(SteeringWheel, DeadZoneHoldsTheAngleAndRecordsTheBearing) {
  TouchWheel t;
  t.grab(at(0, 150));
  t.move(at(-20, 0));  // exactly 20 pixels: inside
  EXPECT_FLOAT_EQ(t.w->angle, 0.0f);
  EXPECT_NEAR(t.w->wheelTempAngle, 90, 1e-3f);
  t.move(at(0, 10));  // inside again, bearing 0 recorded
  EXPECT_FLOAT_EQ(t.w->angle, 0.0f);
  t.move(at(-100, 100));  // out: continues from bearing 0, not from where it went in
  EXPECT_NEAR(t.w->angle, 45, 1e-3f);
  t.move(at(-20.5f, 0));  // just outside
  EXPECT_NEAR(t.w->angle, 90, 1e-3f);
}

TEST(SteeringWheel, AngleStopsAtTheLimitBothWays) {
  TouchWheel t;
  t.grab(at(0, 150));
  t.turn(8);  // two full turns counter-clockwise
  EXPECT_FLOAT_EQ(t.w->angle, 500.0f);
  t.h.frame();
  EXPECT_EQ(t.text->text(), "500");
  t.turn(-16);
  EXPECT_FLOAT_EQ(t.w->angle, -500.0f);
  t.h.frame();
  EXPECT_EQ(t.text->text(), "-500");
}

TEST(SteeringWheel, ReleasedWheelReturnsToZeroAt550DegreesPerSecond) {
  TouchWheel t;
  t.grab(at(0, 150));
  t.turn(8);
  t.h.touchEnd(0);
  t.h.frame();  // the ending frame still uses the finger; the wheel is free after it
  EXPECT_FALSE(t.w->wheelBeingHeld);
  EXPECT_FLOAT_EQ(t.w->angle, 500.0f);
  // 550 / 60 degrees a frame: 54 frames leave a little, the 55th lands on 0 exactly.
  t.h.frame(54);
  EXPECT_GT(t.w->angle, 0.0f);
  EXPECT_LT(t.w->angle, 550.0f / 60.0f);
  t.h.frame();
  EXPECT_EQ(t.w->angle, 0.0f);
  t.h.frame(5);
  EXPECT_EQ(t.w->angle, 0.0f);
}

TEST(SteeringWheel, OnlyATouchThatBeginsInsideGrabsAndTheFirstKeepsIt) {
  TouchWheel t;
  t.grab({600, 300});  // outside the square
  EXPECT_FALSE(t.w->wheelBeingHeld);
  t.move(at(0, 150));  // sliding onto it does not grab either
  EXPECT_FALSE(t.w->wheelBeingHeld);
  t.h.touchEnd(0);
  t.h.frame();

  t.grab(at(0, 150), 3);
  t.grab(at(100, 0), 4);  // a second finger inside while held: ignored
  EXPECT_EQ(t.w->touchId, 3);
  t.move({900, 600}, 3);  // far outside the square: still held and turning
  EXPECT_TRUE(t.w->wheelBeingHeld);
  EXPECT_NE(t.w->angle, 0.0f);
  t.h.touchCancel(3);
  t.h.frame();
  EXPECT_FALSE(t.w->wheelBeingHeld);
}

// A finger that lifts while the wheel is switched off never shows its ending frame to it:
// switched on again, the wheel lets go and springs back instead of staying turned (or
// following the next finger that happens to get the same id).
TEST(SteeringWheel, AHoldingFingerThatVanishedLetsTheWheelGo) {
  TouchWheel t;
  t.grab(at(0, 150));
  t.turn(2);
  t.w->setEnabled(false);
  t.h.touchEnd(0);
  t.h.frame(2);
  t.w->setEnabled(true);
  t.h.frame();
  EXPECT_FALSE(t.w->wheelBeingHeld);
  const float turned = t.w->angle;
  t.h.touchBegin(0, {1000, 500});  // a new finger elsewhere, same id
  t.h.frame(3);
  EXPECT_FALSE(t.w->wheelBeingHeld);
  EXPECT_LT(t.w->angle, turned);
}

TEST(SteeringWheel, GrabbingATurnedWheelStillTakesOneReturnStep) {
  TouchWheel t;
  t.w->angle = 100;
  t.grab(at(0, 150));
  EXPECT_TRUE(t.w->wheelBeingHeld);
  EXPECT_FLOAT_EQ(t.w->angle, 100.0f - 550.0f / 60.0f);
}

TEST(SteeringWheel, AngleTextIsLastFramesAngleInTheDeviceFormat) {
  zep::AppConfig config = zep::test::testConfig();
  config.locale = "de_DE";
  TouchWheel t(config);
  EXPECT_EQ(t.text->text(), "0");
  t.w->angle = 12.5f;
  t.h.frame();  // written before this frame's return step
  EXPECT_EQ(t.text->text(), "12,5");
  EXPECT_LT(t.w->angle, 12.5f);
}

TEST(SteeringWheel, DrawsTheWheelTurnedAboutThePivot) {
  TouchWheel t;
  t.h.app().textures().add("steering_wheel", zep::Image{1, 1, {255, 255, 255, 255}});
  t.w->wheelTexture = t.h.app().textures().load("steering_wheel");
  t.w->deltaPivot = {10, -20};
  t.w->angle = 90;
  t.w->wheelFreeSpeed = 0;  // hold the angle still
  t.h.frame();
  const zep::GuiDraw* draw = nullptr;
  for (const auto& d : t.h.gui())
    if (d.kind == "texture") draw = &d;
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(draw->rect, t.w->wheelPosition);
  EXPECT_EQ(draw->texture, "steering_wheel");
  const glm::vec2 pivot = t.w->wheelPosition.center() + glm::vec2(10, -20);
  auto apply = [&](glm::vec2 p) {
    const glm::vec3 q = draw->matrix * glm::vec3(p, 1);
    return glm::vec2(q);
  };
  EXPECT_NEAR(glm::distance(apply(pivot), pivot), 0, 1e-3f);
  // Turned counter-clockwise on screen: a point right of the pivot goes up (GUI y down).
  const glm::vec2 right = apply(pivot + glm::vec2(100, 0));
  EXPECT_NEAR(right.x, pivot.x, 1e-3f);
  EXPECT_NEAR(right.y, pivot.y - 100, 1e-3f);
}

TEST(SteeringWheel, HeldWheelAllocatesNothingPerFrame) {
  TouchWheel t;
  t.grab(at(0, 150));
  t.turn(2);
  zep::test::AllocationCount count;
  for (int i = 0; i < 60; ++i) t.turn(i % 2 ? 1 : -1);
  EXPECT_EQ(count.allocations(), 0u);
}

// The pointer variant: the primary mouse button, a 400-degree limit, 500 degrees per second
// back, and the angle written to the log every frame.
TEST(PointerSteeringWheel, MouseTurnsLogsAndReturns) {
  zep::test::Harness h;
  auto& o = h.app().createObject("Wheel");
  auto* text = &o.addComponent<zep::UiText>();
  auto* w = &o.addComponent<kontrol>();
  w->koltext = text;
  h.frame();
  // 720 × 0.5: a 360-pixel square, centre (188, 188).
  EXPECT_EQ(w->wheelPosition, (zep::Rect{8, 352, 360, 360}));
  EXPECT_EQ(w->wheelCenter, glm::vec2(188, 188));
  EXPECT_TRUE(h.log().contains("---------   :   0"));

  const glm::vec2 c{188, 188};
  h.mouseMove(c + glm::vec2(0, 150));
  h.mouseButton(0, true);
  h.frame();
  EXPECT_TRUE(w->wheelBeingHeld);
  const glm::vec2 ccw[] = {{-150, 0}, {-0.5f, -150}, {150, 0}, {0.5f, 150}};
  for (int i = 0; i < 8; ++i) {
    h.mouseMove(c + ccw[i % 4]);
    h.frame();
  }
  EXPECT_FLOAT_EQ(w->angle, 400.0f);
  h.mouseButton(0, false);
  h.frame();
  EXPECT_FALSE(w->wheelBeingHeld);
  EXPECT_TRUE(h.log().contains("---------   :   400"));
  h.frame(47);  // 500 / 60 a frame: 48 frames to 0
  EXPECT_GT(w->angle, 0.0f);
  h.frame();
  EXPECT_EQ(w->angle, 0.0f);

  // A release missed while switched off: the wheel lets go instead of following the
  // pointer with no button down.
  h.mouseButton(0, true);
  h.frame();
  ASSERT_TRUE(w->wheelBeingHeld);
  w->setEnabled(false);
  h.mouseButton(0, false);
  h.frame();
  w->setEnabled(true);
  h.mouseMove(c + glm::vec2(-150, 0));
  h.frame();
  EXPECT_FALSE(w->wheelBeingHeld);
  EXPECT_EQ(w->angle, 0.0f);
}

}  // namespace driving_test
