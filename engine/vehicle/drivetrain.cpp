#include "engine/vehicle/drivetrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_contact.h"
#include "engine/vehicle/wheel_layout.h"

namespace zep {

ZEP_REGISTER(Drivetrain, "Drivetrain") {
  f.field("engine", &Drivetrain::engine);
  f.field("gearbox", &Drivetrain::gearbox);
  f.field("clutch", &Drivetrain::clutch);
  f.field("drivenWheels", &Drivetrain::drivenWheels);
  f.field("engineRunning", &Drivetrain::engineRunning);
}

namespace {
constexpr float kRadToRpm = 9.5492966f;  // rad/s to rev/min
}

void Drivetrain::awake() {
  if (!state_.gearSet) {
    const int start = gearbox.startGear;
    state_.gear = start >= 0 && start < gearCount() ? start
                  : gearbox.forwardRatios.empty()   ? neutralGear()
                                                    : neutralGear() + 1;
    state_.gearSet = true;
  }
  if (engineRunning) state_.rpm = engine.idleRpm;
}

void Drivetrain::start() { refreshWheels(); }

void Drivetrain::refreshWheels() {
  RigidBody* body = object().getComponentInParent<RigidBody>();
  state_.body.reset(body);
  state_.wheels.clear();
  for (const auto& w : drivenWheels)
    if (WheelContact* p = w.tryGet()) state_.wheels.emplace_back(p);
  if (state_.wheels.empty() && drivenWheels.empty() && body) {
    WheelLayout layout;
    findWheelLayout(*body, layout);
    state_.wheels.assign(layout.rear.begin(), layout.rear.end());
  }
}

void Drivetrain::settle() {
  if (!state_.gearSet) awake();
  if (!state_.body) refreshWheels();
}

bool Drivetrain::shiftTo(int gear) {
  settle();
  if (isShifting() || gear == state_.gear || gear < 0 || gear > lastGear()) return false;
  state_.gear = gear;
  state_.shiftLeft = std::max(gearbox.shiftTime, 0.0f);
  // A change with no shift time is through at once, but the clutch still opens for it.
  if (state_.shiftLeft <= 0) state_.shiftLeft = 1e-6f;
  return true;
}

void Drivetrain::startEngine() {
  if (engineRunning) return;
  engineRunning = true;
  state_.rpm = std::max(state_.rpm, engine.idleRpm);
}

void Drivetrain::stopEngine() { engineRunning = false; }

void Drivetrain::drive(float dt, float throttle, float clutchPedal, float brake) {
  settle();
  throttle = engineRunning ? std::clamp(throttle, 0.0f, 1.0f) : 0.0f;
  clutchPedal = std::clamp(clutchPedal, 0.0f, 1.0f);
  state_.throttle = throttle;
  state_.brake = std::clamp(brake, 0.0f, 1.0f);

  const bool shifting = isShifting();
  if (shifting) state_.shiftLeft = std::max(0.0f, state_.shiftLeft - dt);

  // What the wheels do now.
  float wheelRpm = 0, tread = 0;
  int live = 0;
  for (const auto& ref : state_.wheels) {
    WheelContact* w = ref.get();
    if (!w->isActiveAndEnabled()) continue;
    wheelRpm += w->rpm();
    tread += w->rpm() / kRadToRpm * w->radius;
    ++live;
  }
  if (live > 0) {
    wheelRpm /= static_cast<float>(live);
    tread /= static_cast<float>(live);
  }
  state_.tyreSpeed = tread;
  const RigidBody* body = state_.body.tryGet();
  state_.bodySpeed = body ? glm::dot(body->velocity(), body->transform().forward()) : 0;

  // Gearbox input shaft, positive when the wheels turn the way this gear drives them.
  const float ratio = gearbox.overallRatio(state_.gear);
  const float inputRpm = wheelRpm * ratio;

  // How closed the clutch is: open in neutral, while shifting and with the engine off;
  // slipping when pulling away (as far as the throttle asks); closed once the gearbox
  // input turns fast enough.
  const float lock =
      clutch ? std::clamp(inputRpm / std::max(clutch->engageRpm, 1.0f), 0.0f, 1.0f) : 1.0f;
  float closed = 0;
  if (ratio != 0 && !shifting && engineRunning) {
    if (clutch) {
      closed = std::max(lock, throttle) * (1.0f - clutchPedal);
    } else {
      closed = 1;
    }
  }
  if (clutch) clutch->position = closed;

  // Engine speed: revving free on its own inertia, pulled to the gearbox's speed as far as
  // the clutch is closed; never below idle while it runs. While the clutch slips the engine
  // sits at its pull-away speed (higher the more throttle); during a gear change it falls
  // or rises to the speed the new gear will need, arriving as the change goes through.
  float rpm = state_.rpm;
  if (!engineRunning) {
    rpm = std::max(0.0f, rpm - 2.0f * engine.idleRpm * dt);
  } else if (shifting && ratio != 0) {
    const float target = std::max(engine.idleRpm, std::abs(inputRpm));
    rpm += (target - rpm) * std::min(1.0f, dt / std::max(state_.shiftLeft + dt, dt));
  } else {
    const float limitCut = rpm >= engine.maxRpm ? 0.0f : 1.0f;
    const float drag =
        engine.brakingTorque * std::clamp(rpm / std::max(engine.maxRpm, 1.0f), 0.0f, 1.0f);
    const float net = throttle * limitCut * engine.torqueAt(rpm) - drag * (1.0f - throttle);
    const float freeRpm = rpm + net / std::max(engine.inertia, 1e-3f) * dt * kRadToRpm;
    float coupled = std::max(engine.idleRpm, std::abs(inputRpm));
    if (clutch && lock < 1)
      coupled = std::max(coupled, engine.idleRpm + throttle * (clutch->engageRpm - engine.idleRpm));
    rpm = freeRpm + (coupled - freeRpm) * closed;
    rpm = std::clamp(rpm, engine.idleRpm, std::max(engine.maxRpm, coupled));
  }
  state_.rpm = rpm;

  // Torque at the wheels: the engine's pull minus its drag, through the gears and the clutch,
  // shared equally (an open differential).
  float wheelTorque = 0;
  if (closed > 0 && live > 0) {
    const float pull = rpm >= engine.maxRpm ? 0.0f : throttle * engine.torqueAt(rpm);
    const float drag = inputRpm > 0
                           ? engine.brakingTorque *
                                 std::clamp(rpm / std::max(engine.maxRpm, 1.0f), 0.0f, 1.0f) *
                                 (1.0f - throttle)
                           : 0.0f;
    wheelTorque = (pull - drag) * ratio * gearbox.efficiency * closed / static_cast<float>(live);
  }
  for (const auto& w : state_.wheels) w->motorTorque = w->isActiveAndEnabled() ? wheelTorque : 0;
}

}  // namespace zep
