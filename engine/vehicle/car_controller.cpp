#include "engine/vehicle/car_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_contact.h"
#include "engine/vehicle/wheel_layout.h"

namespace zep {

ZEP_REGISTER(CarController, "CarController") { CarController::describeFields(f); }

namespace {

constexpr float kGravity = 9.81f;

// Forward slip of a grounded tyre against the road speed under it, measured along
// `direction` (+1 forward, -1 backward): positive when the tread runs ahead of the road
// that way, negative when it lags behind. 0 in the air.
float slipRatio(const WheelContact& w, float floorSpeed, float direction) {
  WheelHit hit;
  if (!w.getGroundHit(hit)) return 0;
  return direction * hit.forwardSlip / std::max(std::abs(w.groundSpeed()), floorSpeed);
}

float signOf(float v) { return v < 0 ? -1.0f : 1.0f; }

}  // namespace

void CarController::GetInput(float&, float&, float&, float&, float&, bool&, int&) {}

void CarController::awake() {
  if (!drivetrain) {
    if (auto* d = object().getComponentInParent<Drivetrain>()) drivetrain.reset(d);
  }
}

void CarController::start() {
  prepare();
  if (Drivetrain* d = drivetrain.tryGet()) targetGear = d->gear();
  if (SceneObject* marker = centerOfMass.tryGet(); marker && state_.hasBody)
    state_.body->setCenterOfMass(
        state_.body->transform().inverseTransformPoint(marker->transform().position()));
}

void CarController::prepare() {
  state_.ready = true;
  RigidBody* body = object().getComponentInParent<RigidBody>();
  state_.body.reset(body);
  state_.hasBody = body != nullptr;
  WheelLayout layout;
  if (body) findWheelLayout(*body, layout);
  std::vector<WheelContact*> front, rear;
  for (const auto& w : frontWheels)
    if (WheelContact* p = w.tryGet()) front.push_back(p);
  for (const auto& w : rearWheels)
    if (WheelContact* p = w.tryGet()) rear.push_back(p);
  if (frontWheels.empty()) front = layout.front;
  if (rearWheels.empty()) rear = layout.rear;
  std::vector<WheelContact*> all = front;
  for (WheelContact* w : rear)
    if (std::find(all.begin(), all.end(), w) == all.end()) all.push_back(w);
  for (WheelContact* w : layout.all)
    if (std::find(all.begin(), all.end(), w) == all.end()) all.push_back(w);
  state_.front.assign(front.begin(), front.end());
  state_.rear.assign(rear.begin(), rear.end());
  state_.all.assign(all.begin(), all.end());
  state_.wheelbase = layout.wheelbase;
}

void CarController::update() {
  if (!state_.ready) prepare();
  GetInput(throttleInput, brakeInput, steerInput, handbrakeInput, clutchInput, startEngineInput,
           targetGear);
  Drivetrain& d = *drivetrain;
  if (startEngineInput) d.startEngine();
  // The gearbox takes one change at a time; shiftTo itself refuses gears it does not have.
  if (!d.isShifting() && targetGear != d.gear()) d.shiftTo(targetGear);
}

void CarController::fixedUpdate() {
  if (!state_.ready) prepare();
  applyInputs(world().time().fixedDeltaTime());
}

void CarController::applyInputs(float dt) {
  Drivetrain& d = *drivetrain;
  const float throttleIn = std::clamp(throttleInput, 0.0f, 1.0f);
  const float brakeIn = std::clamp(brakeInput, 0.0f, 1.0f);
  const float handbrakeIn = std::clamp(handbrakeInput, 0.0f, 1.0f);

  // Steering.
  const float wanted = std::clamp(steerInput, -1.0f, 1.0f) * maxSteerAngle;
  if (steerSpeed > 0) {
    const float most = steerSpeed * dt;
    state_.steerAngle += std::clamp(wanted - state_.steerAngle, -most, most);
  } else {
    state_.steerAngle = wanted;
  }
  for (const auto& w : state_.front) w->steerAngle = state_.steerAngle;

  const RigidBody* body = checkedBody();
  const float speed = body ? std::abs(d.bodySpeed()) : 0.0f;
  const bool moving = speed > assists.minSpeed;

  // Service brake on every wheel; anti-lock lets go of a wheel that has locked up.
  bool antiLock = false;
  for (const auto& ref : state_.all) {
    WheelContact* w = ref.get();
    float torque = brakeIn * brakeTorque;
    if (torque > 0 && assists.antiLock && moving &&
        slipRatio(*w, assists.minSpeed, signOf(w->groundSpeed())) < -assists.antiLockSlip) {
      torque = 0;
      antiLock = true;
    }
    w->brakeTorque = torque;
  }
  // The handbrake is meant to lock the rear wheels: no anti-lock on it.
  for (const auto& w : state_.rear) w->brakeTorque += handbrakeIn * handbrakeTorque;

  // Traction control: the cut grows while a driven tyre spins and fades once it grips.
  bool traction = false;
  if (assists.tractionControl && throttleIn > 0) {
    float worst = 0;
    // Spinning is the tread running ahead the way the gear drives (backwards in reverse).
    const float drive = signOf(d.gearbox.overallRatio(d.gear()));
    for (const auto& w : d.wheels())
      worst = std::max(worst, slipRatio(*w, assists.minSpeed, drive));
    if (worst > assists.tractionSlip) {
      state_.tractionCut = std::min(1.0f, state_.tractionCut + 5.0f * dt);
      traction = true;
    } else {
      state_.tractionCut = std::max(0.0f, state_.tractionCut - 2.5f * dt);
    }
    traction = traction || state_.tractionCut > 0;
  } else {
    state_.tractionCut = 0;
  }
  float throttleOut = throttleIn * (1.0f - state_.tractionCut);

  // Stability control: compare the body's yaw rate with what the steering asks for at this
  // speed (limited to what the tyres can hold), and brake one wheel against the error.
  bool stability = false;
  if (assists.stabilityControl && body && moving && d.bodySpeed() > 0 && state_.wheelbase > 0) {
    const Transform& frame = body->transform();
    const glm::vec3 up = frame.rotation() * glm::vec3(0, 1, 0);
    const float yawRate = glm::dot(body->angularVelocity(), up);  // + turns right
    const float v = d.bodySpeed();
    float expected = v * std::tan(glm::radians(state_.steerAngle)) / state_.wheelbase;
    const float grip = kGravity / v;
    expected = std::clamp(expected, -grip, grip);
    const float error = yawRate - expected;
    if (std::abs(error) > assists.stabilityYawError) {
      // Too much yaw: brake the outer front wheel; too little: the inner rear wheel.
      const bool oversteer = std::abs(yawRate) > std::abs(expected);
      const float turn = oversteer ? yawRate : expected;  // + right
      const auto& group = oversteer ? state_.front : state_.rear;
      WheelContact* pick = nullptr;
      float best = 0;
      for (const auto& ref : group) {
        WheelContact* w = ref.get();
        const float x = frame.inverseTransformPoint(w->transform().transformPoint(w->center)).x;
        // Outer wheel of a right turn is on the left (x < 0); inner is on the right.
        const float score = oversteer ? (turn > 0 ? -x : x) : (turn > 0 ? x : -x);
        if (score > best) {
          best = score;
          pick = w;
        }
      }
      if (pick) {
        pick->brakeTorque = std::max(pick->brakeTorque, assists.stabilityBrakeTorque);
        throttleOut *= 0.5f;
        stability = true;
      }
    }
  }

  // Road load: air and rolling resistance against the body's motion while the vehicle is on
  // its wheels (a truck is never airborne for long; gauges on a test rig in the air keep
  // their speed). Rolling fades in over the first metre per second so that a standing truck
  // is not pushed about.
  bool onWheels = false;
  for (const auto& w : state_.all) onWheels = onWheels || w->isGrounded();
  if (RigidBody* b = checkedBody(); b && onWheels && (airResistance > 0 || rollingResistance > 0)) {
    const glm::vec3 v = b->velocity();
    const float s = glm::length(v);
    if (s > 1e-3f) {
      const float rolling = rollingResistance * b->mass * kGravity * std::min(1.0f, s);
      b->addForce(-v / s * (airResistance * s * s + rolling));
    }
  }

  state_.throttle = throttleOut;
  state_.brake = brakeIn;
  state_.tractionTriggered = traction;
  state_.antiLockTriggered = antiLock;
  state_.stabilityTriggered = stability;
  d.drive(dt, throttleOut, clutchInput, brakeIn);
}

}  // namespace zep
