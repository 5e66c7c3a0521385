// The vehicle package's cost per physics step: one 0.02 s frame of a four-wheeled truck on
// flat ground driven through its car controller and drivetrain (throttle, steering swinging
// left and right, the assists watching every wheel), against the same truck on bare wheel
// contacts driven exactly the same way: each frame its wheels get the motor torque, brake
// torque and steering angle the package gave them in that frame of a recorded lap, and its
// body the controller's road load (air and rolling resistance, worked out as the controller
// does). Both trucks then travel the same path, so the difference is what the package adds
// on top of the wheel contacts (with a recorder behind the controller that does nothing
// once the lap is recorded); each lap checks that they ended in the same place and the
// program fails (exit status 1) when they did not. A lap is 1,000 timed frames from a
// standing start after 50 untimed frames of settling on the springs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/checked_main.h"
#include "engine/app/app.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_contact.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/drivetrain.h"

namespace {

constexpr int kSettleFrames = 50, kLapFrames = 1000;

struct WheelInputs {
  float motor[4], brake[4], steer[4];
};

// What the package gave the wheels, frame by frame, over one lap (settling included).
std::vector<WheelInputs>& lapTrack() {
  static std::vector<WheelInputs> track;
  return track;
}

// The bare truck's driver: the recorded wheel inputs, and the road load as the car
// controller applies it with its default resistances while a wheel touches the ground.
class TrackReplay : public zep::Behaviour {
  ZEP_COMPONENT(TrackReplay)
 public:
  zep::RigidBody* body = nullptr;
  zep::WheelContact* wheels[4] = {};
  int frame = 0;
  void fixedUpdate() override {
    const WheelInputs& in = lapTrack()[static_cast<size_t>(frame++) % lapTrack().size()];
    bool onWheels = false;
    for (int i = 0; i < 4; ++i) {
      wheels[i]->motorTorque = in.motor[i];
      wheels[i]->brakeTorque = in.brake[i];
      wheels[i]->steerAngle = in.steer[i];
      onWheels = onWheels || wheels[i]->isGrounded();
    }
    const zep::CarController defaults;
    const glm::vec3 v = body->velocity();
    const float s = glm::length(v);
    if (onWheels && s > 1e-3f) {
      const float rolling = defaults.rollingResistance * body->mass * 9.81f * std::min(1.0f, s);
      body->addForce(-v / s * (defaults.airResistance * s * s + rolling));
    }
  }
};
ZEP_REGISTER(TrackReplay, "BenchTrackReplay") {}

// On the packaged truck, after its controller: what the wheels take into this step.
class TrackRecord : public zep::Behaviour {
  ZEP_COMPONENT(TrackRecord)
 public:
  zep::WheelContact* wheels[4] = {};
  std::vector<WheelInputs>* into = nullptr;
  void fixedUpdate() override {
    if (!into) return;
    WheelInputs in{};
    for (int i = 0; i < 4; ++i) {
      in.motor[i] = wheels[i]->motorTorque;
      in.brake[i] = wheels[i]->brakeTorque;
      in.steer[i] = wheels[i]->steerAngle;
    }
    into->push_back(in);
  }
};
ZEP_REGISTER(TrackRecord, "BenchTrackRecord") {}

struct Rig {
  zep::App app;
  zep::FrameInput input;
  zep::SceneObject* truck = nullptr;
  zep::RigidBody* body = nullptr;
  zep::CarController* car = nullptr;
  TrackReplay* replay = nullptr;
  TrackRecord* record = nullptr;
  zep::WheelContact* wheels[4] = {};
  long frames = 0;  // of the current lap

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
      record = &truck->addComponent<TrackRecord>();
      std::copy(wheels, wheels + 4, record->wheels);
    } else {
      replay = &truck->addComponent<TrackReplay>();
      replay->body = body;
      std::copy(wheels, wheels + 4, replay->wheels);
    }
  }
  // Settled on the springs with no throttle.
  void settle() {
    truck->transform().setPosition({0, 1, 0});
    for (int i = 0; i < kSettleFrames; ++i) frame();
  }
  void frame() {
    if (car) {
      const bool settling = frames < kSettleFrames;
      car->throttleInput = settling ? 0.0f : 0.6f;
      car->steerInput = settling ? 0.0f : 0.3f * std::sin(static_cast<float>(frames) * 0.01f);
    }
    ++frames;
    app.frame(input);
  }
};

// The packaged truck's lap, recorded once, and where it ended.
glm::vec3 recordLap() {
  static glm::vec3 end;
  if (!lapTrack().empty()) return end;
  Rig rig(true);
  rig.truck->transform().setPosition({0, 1, 0});
  std::vector<WheelInputs> track;
  rig.record->into = &track;
  for (int i = 0; i < kSettleFrames + kLapFrames; ++i) rig.frame();
  rig.record->into = nullptr;
  end = rig.truck->transform().position();
  lapTrack() = std::move(track);
  return end;
}

using bench::g_failure;

void run(benchmark::State& state, bool package) {
  const glm::vec3 recordedEnd = recordLap();
  // Every lap on a new truck, so that no gear, engine speed or wheel spin carries over.
  auto rig = std::make_unique<Rig>(package);
  rig->settle();
  float apart = 0;
  long n = 0;
  for (auto _ : state) {
    rig->frame();
    if (++n % kLapFrames == 0) {
      state.PauseTiming();
      apart = std::max(apart, glm::length(rig->truck->transform().position() - recordedEnd));
      rig = std::make_unique<Rig>(package);
      rig->settle();
      state.ResumeTiming();
    }
  }
  state.counters["laps"] = static_cast<double>(n / kLapFrames);
  state.counters["end_apart_m"] = apart;
  if (apart > 0.01f) {
    g_failure += std::string(package ? "package" : "bare wheels") + " lap ended " +
                 std::to_string(apart) + " m from the recorded lap; ";
    state.SkipWithError("the two trucks did not drive the same lap");
  }
}

void BM_TruckStepWheelContactsOnly(benchmark::State& state) { run(state, false); }
void BM_TruckStepWithVehiclePackage(benchmark::State& state) { run(state, true); }

BENCHMARK(BM_TruckStepWheelContactsOnly)->MinTime(1.0);
BENCHMARK(BM_TruckStepWithVehiclePackage)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) { return bench::runCheckedBenchmarks(argc, argv, ""); }
