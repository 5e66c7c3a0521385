// The vehicle package's cost per physics step: one 0.02 s frame of a four-wheeled truck on
// flat ground, driven through its car controller and drivetrain (throttle, steering swinging
// left and right, the assists watching every wheel), against the same truck whose wheel
// contacts get the same kind of torque and steering written directly. The difference is what
// the package adds on top of the wheel contacts. The truck is put back at the start every
// 20 s of game time, outside the timing.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/app.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_contact.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/drivetrain.h"

namespace {

struct Rig {
  zep::App app;
  zep::FrameInput input;
  zep::SceneObject* truck = nullptr;
  zep::RigidBody* body = nullptr;
  zep::CarController* car = nullptr;
  zep::WheelContact* wheels[4] = {};

  explicit Rig(bool package) {
    input.deltaTime = 0.02f;
    input.screenWidth = 1280;
    input.screenHeight = 720;
    auto& ground = app.createObject("Terrain");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<zep::BoxCollider>().size = {2000, 1, 2000};
    truck = &app.createObject("Truck");
    body = &truck->addComponent<zep::RigidBody>();
    body->mass = 8000;
    auto& box = truck->addComponent<zep::BoxCollider>();
    box.size = {2.4f, 1.0f, 7.0f};
    box.center = {0, 0.3f, 0};
    const glm::vec3 at[4] = {{-1, 0, 2.4f}, {1, 0, 2.4f}, {-1, 0, -2}, {1, 0, -2}};
    for (int i = 0; i < 4; ++i) {
      auto& w = app.createObject("Wheel", truck).addComponent<zep::WheelContact>();
      w.object().transform().setLocalPosition(at[i]);
      w.mass = 80;
      w.suspensionSpring = {150000, 15000, 0.1f};
      wheels[i] = &w;
    }
    if (package) {
      truck->addComponent<zep::Drivetrain>();
      car = &truck->addComponent<zep::CarController>();
    }
    place();
  }
  void place() {
    truck->transform().setPosition({0, 1, 0});
    truck->transform().setRotation(glm::quat(1, 0, 0, 0));
    body->setVelocity({0, 0, 0});
    body->setAngularVelocity({0, 0, 0});
    for (int i = 0; i < 50; ++i) app.frame(input);  // settle on the springs
  }
  void frame(long n) {
    const float steer = 0.3f * std::sin(static_cast<float>(n) * 0.01f);
    if (car) {
      car->throttleInput = 0.6f;
      car->steerInput = steer;
    } else {
      for (int i = 2; i < 4; ++i) wheels[i]->motorTorque = 4000;
      for (int i = 0; i < 2; ++i) wheels[i]->steerAngle = steer * 35;
    }
    app.frame(input);
  }
};

void run(benchmark::State& state, bool package) {
  Rig rig(package);
  long n = 0;
  for (auto _ : state) {
    rig.frame(n++);
    if (n % 1000 == 0) {
      state.PauseTiming();
      rig.place();
      state.ResumeTiming();
    }
  }
}

void BM_TruckStepWheelContactsOnly(benchmark::State& state) { run(state, false); }
void BM_TruckStepWithVehiclePackage(benchmark::State& state) { run(state, true); }

BENCHMARK(BM_TruckStepWheelContactsOnly);
BENCHMARK(BM_TruckStepWithVehiclePackage);

}  // namespace
