// The "drive_simple" scene played with touches: holding the forward button drives the
// machine and its trailer forward, holding back reverses 0.7 s after it was first held,
// the steering wheel turns it left, and every wheel model stays on the ground.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/physics/wheel_contact.h"
#include "engine/scene_io/scene_loader.h"
#include "engine/ui/ui_image.h"
#include "game/driving/car_controller2.h"
#include "game/driving/wheelnew.h"
#include "support/alloc_counter.h"
#include "support/harness.h"

namespace scenes_test {
namespace {

using game::driving::CarController2;

struct DriveSimple {
  zep::test::Harness h;
  CarController2* car = nullptr;
  zep::SceneObject* machine = nullptr;
  zep::SceneObject* trailer = nullptr;

  DriveSimple() {
    zep::registerContentScenes(h.app(), ZEPHOLT_CONTENT_DIR);
    EXPECT_TRUE(h.app().loadSceneNow("drive_simple")) << h.app().lastSceneError();
    machine = &h.object("Excavator");
    trailer = &h.object("Trailer");
    car = machine->getComponent<CarController2>();
    h.seconds(1);  // settle on the suspension
  }

  glm::vec2 centreOf(std::string_view path) {
    auto* image = h.object(path).getComponent<zep::UiImage>();
    const zep::Rect r = image->screenRect(h.width, h.height);
    return r.center();
  }
  zep::WheelContact& rear(int i) { return *car->WColBack[static_cast<size_t>(i)]; }
  glm::vec3 velocity() { return machine->getComponent<zep::RigidBody>()->velocity(); }

  // Every wheel model of the machine sits wheelRadius above its contact point, and each
  // trailer wheel a contact radius above the ground.
  void expectWheelsOnTheGround(const char* when) {
    const glm::vec3 up = machine->transform().up();
    for (const auto& w : car->wheels) {
      zep::WheelHit hit;
      ASSERT_TRUE(w.col->getGroundHit(hit)) << when;
      const float d = glm::dot(w.wheelTransform->transform().position() - hit.point, up);
      EXPECT_NEAR(d, car->wheelRadius, 0.02f) << when << ": " << w.wheelTransform->name();
    }
    for (const char* name : {"Trailer/WheelLeft", "Trailer/WheelRight"}) {
      auto& model = h.object(name);
      auto& col = *model.getComponent<game::driving::wheelnew>()->CorrespondingCollider;
      zep::WheelHit hit;
      ASSERT_TRUE(col.getGroundHit(hit)) << when << ": " << name;
      EXPECT_NEAR(model.transform().position().y - hit.point.y, col.radius, 0.02f)
          << when << ": " << name;
    }
  }
};

TEST(DriveSimpleScene, DrivesForwardThenReversesSevenTenthsAfterBackIsHeld) {
  DriveSimple s;
  ASSERT_NE(s.car, nullptr);
  s.expectWheelsOnTheGround("at rest");
  const glm::vec3 start = s.machine->transform().position();
  const glm::vec3 trailerStart = s.trailer->transform().position();

  s.h.touchBegin(1, s.centreOf("Canvas/Controls/Forward"));
  s.h.seconds(3);
  EXPECT_EQ(s.rear(0).motorTorque, 500.0f);
  EXPECT_GT(s.velocity().z, 1.0f);
  EXPECT_GT(s.machine->transform().position().z - start.z, 2.0f);
  EXPECT_GT(s.trailer->transform().position().z - trailerStart.z, 2.0f);  // towed
  EXPECT_NEAR(s.machine->transform().position().x, start.x, 0.1f);        // straight ahead
  s.expectWheelsOnTheGround("driving forward");
  s.h.touchEnd(1);
  s.h.frame();

  s.h.touchBegin(2, s.centreOf("Canvas/Controls/Back"));
  s.h.frame();
  const double heldAt = s.h.app().time().time();
  while (s.rear(0).motorTorque >= 0 && s.h.app().time().time() < heldAt + 1.5) {
    EXPECT_EQ(s.rear(0).brakeTorque, 1200.0f);  // braking until reverse takes hold
    s.h.frame();
  }
  const double reversedAt = s.h.app().time().time();
  EXPECT_EQ(s.rear(0).motorTorque, -500.0f);
  EXPECT_NEAR(reversedAt - heldAt, 0.7, 0.04);

  s.h.seconds(4);
  EXPECT_LT(s.velocity().z, -0.5f);
  s.expectWheelsOnTheGround("reversing");
  s.h.touchEnd(2);
  s.h.frame();
  for (const auto& line : s.h.log().lines())
    EXPECT_EQ(line.find("Missing"), std::string::npos) << line;
}

TEST(DriveSimpleScene, TurningTheWheelCounterClockwiseSteersLeft) {
  DriveSimple s;
  // The touch wheel's centre on the 1280 × 720 screen: (208, 208).
  s.h.touchBegin(3, {208, 358});
  s.h.frame();
  s.h.touchMove(3, {58, 208});  // a quarter turn counter-clockwise: 90 degrees
  s.h.frame(2);
  s.h.touchBegin(1, s.centreOf("Canvas/Controls/Forward"));
  s.h.seconds(3);
  EXPECT_NEAR(s.car->WColForward[0]->steerAngle, 30.0f * 90 / -500, 1e-3f);
  EXPECT_LT(s.machine->transform().position().x, -0.2f);  // heading left of straight on
}

// Marks come from the trailer's tyres sliding sideways: never on a straight run, and every
// frame of a hard turn at speed (the wheel at full lock after four seconds on the pedal).
TEST(DriveSimpleScene, HardCorneringLeavesSkidMarksAndAStraightRunNone) {
  for (const bool turn : {false, true}) {
    SCOPED_TRACE(turn ? "full lock" : "straight");
    DriveSimple s;
    s.h.touchBegin(1, s.centreOf("Canvas/Controls/Forward"));
    s.h.seconds(4);
    if (turn) {
      // Round the wheel's centre (208, 208) counter-clockwise, 10 degrees a frame, to 500.
      s.h.touchBegin(3, {208, 358});
      s.h.frame();
      for (int deg = 10; deg <= 520; deg += 10) {
        const float a = glm::radians(90.0f + static_cast<float>(deg));
        s.h.touchMove(3, {208 + 150 * std::cos(a), 208 + 150 * std::sin(a)});
        s.h.frame();
      }
    }
    s.h.seconds(4);
    int marks = 0;
    for (const auto& root : s.h.app().roots()) marks += root->name() == "SkidMark";
    if (turn)
      EXPECT_GT(marks, 60);
    else
      EXPECT_EQ(marks, 0);
  }
}

TEST(DriveSimpleScene, DrivingFramesAllocateNothing) {
  DriveSimple s;
  // Counted over the frames only: the harness itself allocates when a new finger goes down.
  size_t allocations = 0;
  auto run = [&](float seconds) {
    zep::test::AllocationCount count;
    s.h.seconds(seconds);
    allocations += count.allocations();
  };
  auto cycle = [&] {
    s.h.touchBegin(1, s.centreOf("Canvas/Controls/Forward"));
    run(1);
    s.h.touchEnd(1);
    s.h.touchBegin(2, s.centreOf("Canvas/Controls/Back"));
    run(1.5f);
    s.h.touchEnd(2);
    run(0.5f);
  };
  cycle();  // warm: routine frames pooled, lists and the log at their sizes
  s.h.log().clear();
  allocations = 0;
  cycle();
  EXPECT_EQ(allocations, 0u);
}

}  // namespace
}  // namespace scenes_test
