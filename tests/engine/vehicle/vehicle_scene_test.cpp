// A truck described in a scene file: every designer value of the drivetrain and the car
// controller reaches the components, wheel roles given by reference win over the ones the
// package would find, the centre-of-mass marker moves the body's centre of mass, and the
// warm frames of driving allocate nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene_io/scene_loader.h"
#include "support/alloc_counter.h"
#include "truck_fixture.h"

namespace {

using zep::CarController;
using zep::Drivetrain;
using zep::test::Harness;

std::string wheel(const char* name, float x, float z) {
  return std::string(R"({"name": ")") + name + R"(", "position": [)" + std::to_string(x) + ", 0, " +
         std::to_string(z) + R"(], "components": [{"type": "WheelContact", "fields": {
           "radius": 0.5, "mass": 80, "suspensionDistance": 0.3,
           "suspensionSpring": {"spring": 150000, "damper": 15000, "targetPosition": 0.1}}}]})";
}

// Front-wheel drive on purpose, and only the left front wheel steers: both differ from what
// the package would pick by itself.
const std::string kScene = R"({"objects": [
  {"name": "Terrain", "position": [0, -0.5, 0],
   "components": [{"type": "BoxCollider", "fields": {"size": [400, 1, 400]}}]},
  {"name": "Truck", "position": [0, 1, 0], "components": [
     {"type": "RigidBody", "fields": {"mass": 8000}},
     {"type": "BoxCollider", "fields": {"size": [2.4, 1, 7], "center": [0, 0.3, 0]}},
     {"type": "Drivetrain", "fields": {
        "engine": {"idleRpm": 800, "maxRpm": 3000, "inertia": 2, "brakingTorque": 250,
                   "torqueCurve": [{"rpm": 800, "torque": 600}, {"rpm": 2000, "torque": 900}]},
        "gearbox": {"reverseRatios": [5.5, 9], "forwardRatios": [5, 3, 2, 1],
                    "finalDrive": 4.5, "shiftTime": 0.3, "efficiency": 0.85, "startGear": 2},
        "clutch": null,
        "drivenWheels": [{"object": "Truck/WheelFL", "component": "WheelContact"},
                         {"object": "Truck/WheelFR", "component": "WheelContact"}],
        "engineRunning": true}},
     {"type": "CarController", "fields": {
        "frontWheels": [{"object": "Truck/WheelFL", "component": "WheelContact"}],
        "centerOfMass": "Truck/Mass",
        "maxSteerAngle": 30, "steerSpeed": 90, "brakeTorque": 12000, "handbrakeTorque": 18000,
        "airResistance": 2, "rollingResistance": 0.01,
        "assists": {"tractionControl": false, "tractionSlip": 0.3, "antiLock": true,
                    "antiLockSlip": 0.25, "stabilityControl": false, "stabilityYawError": 0.2,
                    "stabilityBrakeTorque": 5000, "minSpeed": 3}}}],
   "children": [
     {"name": "Mass", "position": [0, -0.2, 0.4]},
     )" + wheel("WheelFL", -1, 2.4f) +
                           ",\n" + wheel("WheelFR", 1, 2.4f) + ",\n" + wheel("WheelRL", -1, -2) +
                           ",\n" + wheel("WheelRR", 1, -2) + R"(]}]})";

struct SceneTruck {
  Harness h;
  Drivetrain* drive = nullptr;
  CarController* car = nullptr;
  SceneTruck() {
    zep::loadSceneText(h.app(), kScene, "scenes/truck.json");
    auto& truck = h.object("Truck");
    drive = truck.getComponent<Drivetrain>();
    car = truck.getComponent<CarController>();
    h.frame();
  }
  zep::WheelContact* wheel(const char* path) {
    return h.object(path).getComponent<zep::WheelContact>();
  }
};

TEST(VehicleScene, DesignerValuesReachTheComponents) {
  SceneTruck s;
  const Drivetrain& d = *s.drive;
  EXPECT_EQ(d.engine.idleRpm, 800);
  EXPECT_EQ(d.engine.maxRpm, 3000);
  ASSERT_EQ(d.engine.torqueCurve.size(), 2u);
  EXPECT_EQ(d.engine.torqueAt(1400), 750);  // half-way along the curve
  EXPECT_EQ(d.engine.torqueAt(5000), 900);  // flat beyond its ends
  EXPECT_EQ(d.neutralGear(), 2);            // two reverse gears before neutral
  EXPECT_EQ(d.gearCount(), 7);
  EXPECT_EQ(d.gear(), 2);  // starts in neutral as asked
  EXPECT_FLOAT_EQ(d.gearbox.overallRatio(1), -9 * 4.5f);
  EXPECT_FLOAT_EQ(d.gearbox.overallRatio(3), 5 * 4.5f);
  EXPECT_EQ(d.gearbox.overallRatio(2), 0);
  EXPECT_FALSE(d.clutch.has_value());
  EXPECT_EQ(d.clutchPosition(), 0);
  EXPECT_EQ(d.gearbox.shiftTime, 0.3f);
  EXPECT_EQ(d.gearbox.efficiency, 0.85f);

  const CarController& c = *s.car;
  EXPECT_EQ(c.maxSteerAngle, 30);
  EXPECT_EQ(c.steerSpeed, 90);
  EXPECT_EQ(c.brakeTorque, 12000);
  EXPECT_EQ(c.handbrakeTorque, 18000);
  EXPECT_EQ(c.airResistance, 2);
  EXPECT_EQ(c.rollingResistance, 0.01f);
  EXPECT_FALSE(c.assists.tractionControl);
  EXPECT_EQ(c.assists.tractionSlip, 0.3f);
  EXPECT_TRUE(c.assists.antiLock);
  EXPECT_EQ(c.assists.antiLockSlip, 0.25f);
  EXPECT_FALSE(c.assists.stabilityControl);
  EXPECT_EQ(c.assists.stabilityYawError, 0.2f);
  EXPECT_EQ(c.assists.stabilityBrakeTorque, 5000);
  EXPECT_EQ(c.assists.minSpeed, 3);
  EXPECT_EQ(c.drivetrain.tryGet(), s.drive);  // found on its own object
}

TEST(VehicleScene, WheelRolesByReferenceAndTheCentreOfMassMarker) {
  SceneTruck s;
  // Steered: the one wheel listed; handbrake: the rear wheels found by position.
  ASSERT_EQ(s.car->steeredWheels().size(), 1u);
  EXPECT_EQ(s.car->steeredWheels()[0], s.wheel("Truck/WheelFL"));
  ASSERT_EQ(s.car->handbrakeWheels().size(), 2u);
  EXPECT_EQ(s.car->handbrakeWheels()[0], s.wheel("Truck/WheelRL"));
  ASSERT_EQ(s.drive->wheels().size(), 2u);
  EXPECT_EQ(s.drive->wheels()[0], s.wheel("Truck/WheelFL"));
  const glm::vec3 com = s.car->body()->centerOfMass();
  EXPECT_NEAR(com.x, 0, 1e-5f);
  EXPECT_NEAR(com.y, -0.2f, 1e-5f);
  EXPECT_NEAR(com.z, 0.4f, 1e-5f);

  // Full right: only the listed wheel turns, at the steer speed.
  s.car->steerInput = 1;
  s.h.seconds(0.2f);
  EXPECT_NEAR(s.wheel("Truck/WheelFL")->steerAngle, 18, 1.6f);
  s.h.seconds(0.3f);
  EXPECT_FLOAT_EQ(s.wheel("Truck/WheelFL")->steerAngle, 30);
  EXPECT_EQ(s.wheel("Truck/WheelFR")->steerAngle, 0);

  // Straight off in first: only the front wheels pull, and with no clutch the engine is
  // joined to the wheels from the start.
  s.car->steerInput = 0;
  s.car->targetGear = 3;
  s.car->throttleInput = 0.5f;  // gently: traction control is off in this truck
  s.h.seconds(2);
  EXPECT_GT(s.wheel("Truck/WheelFL")->motorTorque, 0);
  EXPECT_EQ(s.wheel("Truck/WheelRL")->motorTorque, 0);
  EXPECT_GT(s.drive->bodySpeed(), 1);
  EXPECT_NEAR(s.drive->rpm(), s.wheel("Truck/WheelFL")->rpm() * 22.5f, 40);
}

TEST(VehicleScene, WarmDrivingFramesAllocateNothing) {
  SceneTruck s;
  s.car->targetGear = 3;
  s.car->throttleInput = 1;
  s.car->steerInput = 0.5f;
  s.h.frame(30);
  zep::test::AllocationCount count;
  for (int i = 0; i < 60; ++i) {
    s.car->brakeInput = i > 40 ? 1.0f : 0.0f;
    s.car->targetGear = i == 20 ? 4 : s.drive->gear();
    s.h.frame();
  }
  EXPECT_EQ(count.allocations(), 0u);
}

}  // namespace
