// The car pulling a trailer on a ball joint with fifteen loose boxes on its bed, driven at a
// steady 8 m/s: the load must ride along without creeping off; the same drive played twice
// gives the same poses bit for bit; and once warm, driving it allocates nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/joint.h"
#include "physics_fixture.h"
#include "support/alloc_counter.h"

namespace {

using physics_test::Car;
using physics_test::World;

struct Rig {
  World w;
  Car car{w, {0, 0.6f, 0}};
  zep::RigidBody* trailer = nullptr;
  std::vector<zep::RigidBody*> cargo;

  Rig() {
    w.ground();
    w.box("Zone", {0, 1, 60}, {20, 4, 10}, true);  // a goal volume it drives through
    // Bed 2 m wide and 4 m long, its front 0.6 m behind the car's hitch at z = -2.3.
    auto& t = w.object("Trailer", {0, 0.6f, -5.0f});
    w.box("Bed", {0, 0.35f, 0}, {2.0f, 0.2f, 4.0f}, false, &t);
    w.box("Drawbar", {0, 0.35f, 2.35f}, {0.2f, 0.15f, 0.7f}, false, &t);
    trailer = &t.addComponent<zep::RigidBody>();
    trailer->mass = 600;
    for (float x : {-0.8f, 0.8f}) {
      auto& wc = w.object(x < 0 ? "TrailerL" : "TrailerR", {x, 0, -0.8f}, &t)
                     .addComponent<zep::WheelContact>();
      wc.radius = Car::kRadius;
      wc.suspensionDistance = 0.3f;
    }
    auto& hitch = t.addComponent<zep::Joint>();
    hitch.connectedBody = car.body;
    hitch.kind = zep::JointKind::Ball;
    hitch.anchor = {0, 0.35f, 2.7f};
    // Three rows of five 0.5 m boxes, 40 kg each, resting on the bed (its top at y = 1.05).
    for (int i = 0; i < 15; ++i) {
      const glm::vec3 at(-0.6f + 0.6f * float(i % 3), 1.05f + 0.25f,
                         -5.0f - 1.6f + 0.8f * float(i / 3));
      cargo.push_back(&w.body("yuk" + std::to_string(i + 1), at, {0.5f, 0.5f, 0.5f}, 40));
    }
  }

  // Holds the rear wheels' torque so the car runs at `target` m/s.
  void drive(float target, int steps) {
    for (int i = 0; i < steps; ++i) {
      const float error = target - car.forwardSpeed();
      car.motor(0, std::clamp(1200.0f * error + 150.0f, 0.0f, 900.0f));
      car.brake(error < -0.5f ? 300.0f : 0.0f);
      w.steps(1);
    }
  }
};

TEST(TrailerCargo, LooseLoadRidesOnATrailerDrivenAtASteady8MetresPerSecond) {
  Rig rig;
  rig.w.steps(50);  // settle
  rig.drive(8, 200);
  ASSERT_NEAR(rig.car.forwardSpeed(), 8.0f, 0.3f);
  const zep::Transform& bed = rig.trailer->transform();
  std::vector<glm::vec3> start;
  for (auto* c : rig.cargo) start.push_back(bed.inverseTransformPoint(c->transform().position()));
  rig.drive(8, 250);  // five seconds at 8 m/s: 40 m
  EXPECT_NEAR(rig.car.forwardSpeed(), 8.0f, 0.3f);
  EXPECT_NEAR(rig.trailer->speed(), 8.0f, 0.3f) << "the trailer follows on its hitch";
  float worst = 0;
  for (size_t i = 0; i < rig.cargo.size(); ++i) {
    const glm::vec3 now = bed.inverseTransformPoint(rig.cargo[i]->transform().position());
    worst = std::max(worst, glm::length(now - start[i]));
    EXPECT_GT(now.y, 0.5f) << rig.cargo[i]->object().name() << " is still on the bed";
  }
  EXPECT_LT(worst, 0.05f) << "metres crept on the bed in five seconds";
}

// Every body's pose after a drive with steering, braking and a load, as raw bytes.
std::vector<float> playDrive() {
  Rig rig;
  rig.w.steps(25);
  rig.car.steer(12);
  rig.drive(8, 100);
  rig.car.steer(-8);
  rig.drive(6, 60);
  rig.car.brake(1200);
  rig.w.steps(30);
  std::vector<float> poses;
  for (zep::RigidBody* b : {rig.car.body, rig.trailer}) rig.cargo.push_back(b);
  for (auto* b : rig.cargo) {
    const glm::vec3 p = b->transform().position();
    const glm::quat q = b->transform().rotation();
    poses.insert(poses.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
  }
  for (auto* wc : rig.car.wheels) poses.push_back(wc->rpm());
  return poses;
}

TEST(TrailerCargo, TheSameDriveGivesTheSamePosesBitForBit) {
  const std::vector<float> first = playDrive();
  const std::vector<float> second = playDrive();
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  const float carZ = first[15 * 7 + 2];  // after the fifteen boxes
  EXPECT_GT(carZ, 10.0f) << "the car did drive off";
}

// Counts how long the truck stays in the goal volume, as the game's goal does, without
// keeping anything per call.
class StayCounter : public zep::Behaviour {
  ZEP_COMPONENT(StayCounter)
 public:
  int stays = 0;
  int hits = 0;
  void onTriggerStay(zep::Collider&) override { ++stays; }
  void onCollisionEnter(const zep::Collision& c) override { hits += int(c.contacts.size()); }
};
ZEP_REGISTER(StayCounter, "TestStayCounter") {}

TEST(TrailerCargo, DrivingWithContactsAndTriggersAllocatesNothingOnceWarm) {
  Rig rig;
  auto& gate = rig.w.box("Gate", {0, 1, 12}, {10, 4, 10}, true);
  auto& counter = gate.object().addComponent<StayCounter>();
  for (auto* c : rig.cargo) c->object().addComponent<StayCounter>();
  rig.w.steps(25);
  rig.drive(8, 25);  // warm: every pair and buffer has been seen once
  zep::test::AllocationCount count;
  rig.drive(8, 150);  // through the gate, cargo touching its bed all along
  EXPECT_EQ(count.allocations(), 0u);
  EXPECT_GT(counter.stays, 50);
}

}  // namespace
