// The truck in the drive_test scene, played through its on-screen controls: the throttle
// drives it forward with the dashboard's speed rising, the brake stops it, the steering
// wheel turned counter-clockwise turns it left, and each gear tap is one shift.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <vector>

#include "engine/render/text_mesh.h"
#include "engine/vehicle/drivetrain.h"
#include "game/driving/dash_board.h"
#include "game/driving/kontrolmobile.h"
#include "game/driving/mobile_car_controller.h"
#include "scenes/content_scene.h"
#include "support/alloc_counter.h"

namespace {

using game::driving::DashBoard;
using game::driving::kontrolmobile;
using game::driving::MobileCarController;
using scenes_test::ContentHarness;
using scenes_test::runScript;

struct DriveTest : ContentHarness {
  zep::SceneObject& truck;
  MobileCarController& car;
  zep::Drivetrain& drivetrain;
  DashBoard& dashboard;

  DriveTest()
      : ContentHarness("drive_test"),
        truck(h.object("Truck")),
        car(*truck.getComponent<MobileCarController>()),
        drivetrain(*truck.getComponent<zep::Drivetrain>()),
        dashboard(*h.object("Truck/Dashboard").getComponent<DashBoard>()) {
    h.seconds(1);  // settle on the springs
  }

  glm::vec2 centreOf(const char* button) {
    return image(std::string("Controls/") + button).screenRect(h.width, h.height).center();
  }
  glm::vec3 position() { return truck.transform().position(); }
  glm::vec3 forward() { return truck.transform().transformDirection({0, 0, 1}); }
  float speedKmh() { return dashboard.digitalSpeedoVelo; }
  void tapAndSettle(const char* button) {
    h.tap(centreOf(button));
    h.seconds(drivetrain.gearbox.shiftTime + 0.1f);
  }
  void driveForward(float seconds) {
    h.touchBegin(0, centreOf("Gas"));
    h.seconds(seconds);
  }
};

TEST(DriveTestScene, HoldingTheThrottleDrivesForwardAndTheDashboardSpeedRises) {
  DriveTest t;
  const glm::vec3 start = t.position();
  EXPECT_LT(t.speedKmh(), 0.5f);
  t.driveForward(1);
  const float early = t.speedKmh();
  EXPECT_EQ(t.car.throttleInput, 1);
  EXPECT_GT(early, 2.0f);
  t.h.seconds(2);
  EXPECT_GT(t.speedKmh(), early + 2.0f);
  const glm::vec3 moved = t.position() - start;
  EXPECT_GT(moved.z, 5.0f) << "forward is +z";
  EXPECT_NEAR(moved.x, 0.0f, 0.5f);
  // The cab shows the same whole-number speed as the screen.
  const auto* cab = t.h.object("Truck/Instruments/Speed").getComponent<zep::TextMesh>();
  EXPECT_EQ(cab->text, std::to_string(static_cast<int>(std::lround(t.speedKmh()))));
}

TEST(DriveTestScene, TheBrakeStopsTheTruckAndHoldsIt) {
  DriveTest t;
  t.driveForward(3);
  ASSERT_GT(t.speedKmh(), 8.0f);
  t.h.touchMove(0, t.centreOf("Brake"));  // the same finger slides across onto the brake
  t.h.seconds(4);
  EXPECT_EQ(t.car.throttleInput, 0);
  EXPECT_EQ(t.car.brakeInput, 1);
  EXPECT_LT(t.speedKmh(), 0.2f);
  const glm::vec3 stopped = t.position();
  t.h.seconds(1);
  EXPECT_LT(glm::distance(t.position(), stopped), 0.05f);
}

TEST(DriveTestScene, TurningTheWheelCounterClockwiseTurnsTheTruckLeft) {
  DriveTest t;
  auto& wheel = *t.h.object("Controls/Wheel").getComponent<kontrolmobile>();
  const glm::vec2 c = wheel.wheelCenter;
  auto onRim = [&](float degrees) {  // counter-clockwise from straight up
    const float r = glm::radians(90.0f + degrees);
    return c + 150.0f * glm::vec2(std::cos(r), std::sin(r));
  };
  t.driveForward(1);
  t.h.touchBegin(1, onRim(0));
  t.h.frame();
  for (int i = 1; i <= 10; ++i) {  // a quarter turn over ten frames, then held there
    t.h.touchMove(1, onRim(9.0f * static_cast<float>(i)));
    t.h.frame();
  }
  // The wheel writes its angle as it starts its frame and the truck may read it before
  // that: the steering is a frame or two behind the wheel.
  t.h.frame(2);
  EXPECT_NEAR(wheel.angle, 90.0f, 0.5f);
  EXPECT_NEAR(t.car.steerInput, -90.0f / 500.0f, 0.002f);
  EXPECT_LT(t.car.steerAngle(), 0.0f) << "front wheels turned left";

  const glm::vec3 from = t.position();
  t.h.seconds(3);
  const glm::vec3 heading = t.forward();
  EXPECT_LT(heading.x, -0.2f) << "heading turned toward -x, the truck's left";
  EXPECT_LT(t.position().x, from.x - 0.5f);

  // Let go: the wheel springs back and the steering straightens.
  t.h.touchEnd(1);
  t.h.seconds(0.5f);
  EXPECT_EQ(wheel.angle, 0.0f);
  EXPECT_EQ(t.car.steerInput, 0.0f);
}

TEST(DriveTestScene, EachGearTapIsOneShiftAndAHeldButtonShiftsOnce) {
  DriveTest t;
  const int first = t.drivetrain.gear();
  ASSERT_EQ(first, t.drivetrain.neutralGear() + 1);
  t.tapAndSettle("GearUp");
  EXPECT_EQ(t.drivetrain.gear(), first + 1);
  t.tapAndSettle("GearUp");
  EXPECT_EQ(t.drivetrain.gear(), first + 2);

  t.h.touchBegin(0, t.centreOf("GearUp"));
  t.h.seconds(2);
  EXPECT_EQ(t.drivetrain.gear(), first + 3);
  t.h.touchEnd(0);
  t.h.frame();

  for (int i = 0; i < 3; ++i) t.tapAndSettle("GearDown");
  EXPECT_EQ(t.drivetrain.gear(), first);
  t.tapAndSettle("GearDown");
  EXPECT_EQ(t.drivetrain.gear(), t.drivetrain.neutralGear());
}

TEST(DriveTestScene, PlaysFromAnInputScriptThroughTheRunner) {
  // Throttle held for four seconds from frame 0, then the handbrake held for a second.
  zep::RunOptions o;
  o.scene = "drive_test";
  o.frames = 330;
  const auto r = runScript(o, "0 hold 0 1190 115 240\n260 hold 1 728 130 100\n");
  ASSERT_EQ(r.code, 0) << r.errors;
  EXPECT_GT(r.object("Truck")["position"][2].get<float>(), 8.0f);
  EXPECT_EQ(r.field("Truck", "MobileCarController", "throttleButton")["texture"], "Controls/Gas");
  EXPECT_GT(r.field("Truck/Dashboard", "DashBoard", "digitalSpeedoVelo").get<float>(), 0.0f);
  // The handbrake finger is still down when the report is taken.
  EXPECT_EQ(r.report["statics"]["elfreni.durum"], 1);
  EXPECT_EQ(r.object("Controls/HandbrakeLamp")["active"], true);
}

TEST(DriveTestScene, WarmDrivingFramesAllocateNothing) {
  // Frames built up front and fed straight to the App: throttle held, the wheel finger
  // swinging on the rim, handbrake and gear taps (so the handbrake look switches pictures
  // and the lamp), the dashboard drawn on screen and in the cab.
  DriveTest t;
  const glm::vec2 gas = t.centreOf("Gas"), hand = t.centreOf("Handbrake");
  const glm::vec2 up = t.centreOf("GearUp"), down = t.centreOf("GearDown");
  const glm::vec2 c = t.h.object("Controls/Wheel").getComponent<kontrolmobile>()->wheelCenter;
  std::vector<zep::FrameInput> frames(400);
  for (size_t i = 0; i < frames.size(); ++i) {
    zep::FrameInput& f = frames[i];
    f.deltaTime = t.h.dt;
    f.screenWidth = t.h.width;
    f.screenHeight = t.h.height;
    const bool first = i == 0;
    f.touches.push_back(
        {0, gas, {0, 0}, first ? zep::TouchPhase::Began : zep::TouchPhase::Stationary});
    const float r = glm::radians(90.0f + 50.0f * std::sin(static_cast<float>(i) * 0.05f));
    f.touches.push_back({1,
                         c + 150.0f * glm::vec2(std::cos(r), std::sin(r)),
                         {0, 0},
                         first ? zep::TouchPhase::Began : zep::TouchPhase::Moved});
    const size_t beat = i % 50;
    const glm::vec2 tapAt = (i / 50) % 3 == 0 ? hand : ((i / 50) % 3 == 1 ? up : down);
    if (beat == 20) f.touches.push_back({2, tapAt, {0, 0}, zep::TouchPhase::Began});
    if (beat == 21) f.touches.push_back({2, tapAt, {0, 0}, zep::TouchPhase::Ended});
  }
  for (size_t i = 0; i < 150; ++i) t.app().frame(frames[i]);
  {
    zep::test::AllocationCount count;
    for (size_t i = 150; i < frames.size(); ++i) t.app().frame(frames[i]);
    EXPECT_EQ(count.allocations(), 0u);
  }
  EXPECT_EQ(t.car.throttleInput, 1);
  EXPECT_GT(t.speedKmh(), 1.0f);
}

}  // namespace
