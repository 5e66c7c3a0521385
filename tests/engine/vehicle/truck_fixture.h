// A small world for vehicle tests: flat "Terrain" ground and an 8-tonne, four-wheeled
// truck on wheel contacts with a Drivetrain and a car controller whose inputs the test sets
// (GetInput hands back what the test wrote into `input`).
#pragma once

#include <glm/vec3.hpp>

#include "engine/app/app.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_contact.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/drivetrain.h"
#include "support/harness.h"

namespace zep::test {

// What the driver does this frame.
struct DriverInput {
  float throttle = 0, brake = 0, steer = 0, handbrake = 0, clutch = 0;
  bool startEngine = false;
  int targetGear = -100;  // -100: keep the drivetrain's current gear
};

class ScriptedCar : public CarController {
 public:
  DriverInput input;
  int calls = 0;
  void GetInput(float& throttle, float& brake, float& steer, float& handbrake, float& clutch,
                bool& startEngine, int& gear) override {
    ++calls;
    throttle = input.throttle;
    brake = input.brake;
    steer = input.steer;
    handbrake = input.handbrake;
    clutch = input.clutch;
    startEngine = input.startEngine;
    gear = input.targetGear == -100 ? drivetrain->gear() : input.targetGear;
  }
};

struct TruckOptions {
  float grip = 1.0f;  // scales the tyres' friction (0.2: ice)
  glm::vec3 position{0, 1.0f, 0};
};

struct Truck {
  SceneObject* root = nullptr;
  RigidBody* body = nullptr;
  Drivetrain* drivetrain = nullptr;
  ScriptedCar* car = nullptr;
  WheelContact* wheels[4] = {};  // front left, front right, rear left, rear right
};

inline void addTerrain(App& app, float friction = 1.0f, float extent = 1000) {
  SceneObject& ground = app.createObject("Terrain");
  ground.transform().setPosition({0, -0.5f, 0});
  auto& box = ground.addComponent<BoxCollider>();
  box.size = {extent, 1, extent};
  box.friction = friction;
}

inline Truck addTruck(App& app, const TruckOptions& o = {}) {
  Truck t;
  t.root = &app.createObject("Truck");
  t.root->transform().setPosition(o.position);
  t.body = &t.root->addComponent<RigidBody>();
  t.body->mass = 8000;
  t.body->angularDrag = 0.05f;
  auto& box = t.root->addComponent<BoxCollider>();
  box.size = {2.4f, 1.0f, 7.0f};
  box.center = {0, 0.3f, 0};
  const glm::vec3 spots[4] = {
      {-1.0f, 0, 2.4f}, {1.0f, 0, 2.4f}, {-1.0f, 0, -2.0f}, {1.0f, 0, -2.0f}};
  const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  for (int i = 0; i < 4; ++i) {
    SceneObject& w = app.createObject(names[i], t.root);
    w.transform().setLocalPosition(spots[i]);
    auto& wc = w.addComponent<WheelContact>();
    wc.radius = 0.5f;
    wc.mass = 80;
    wc.suspensionDistance = 0.3f;
    wc.suspensionSpring.spring = 150000;
    wc.suspensionSpring.damper = 15000;
    wc.suspensionSpring.targetPosition = 0.1f;
    wc.forwardFriction.stiffness = o.grip;
    wc.sidewaysFriction.stiffness = o.grip;
    t.wheels[i] = &wc;
  }
  t.drivetrain = &t.root->addComponent<Drivetrain>();
  t.car = &t.root->addComponent<ScriptedCar>();
  return t;
}

}  // namespace zep::test
