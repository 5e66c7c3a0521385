/*
 * Splits driving between two clocks: the physics step sets steering, torques and wheel poses,
 * while the frame update only bends the engine pitch. `starSCar` carries the drive input from the
 * first to the second. The start pass has to run before either, since it captures the cab wheel's
 * rest rotation and pairs models with contacts. Torques stay on the contacts between steps, so a
 * branch that leaves one alone keeps its old value, and a delayed reverse routine can write them
 * after the step that started it.
 */
#include "game/driving/car_controller2.h"

#include "engine/app/app.h"
#include "engine/core/scene_object.h"
#include "engine/math/euler.h"
#include "engine/math/interpolation.h"

namespace game::driving {

void CarController2::WheelData::describe(zep::FieldList<WheelData>& f) {
  f.field("wheelTransform", &WheelData::wheelTransform);
  f.field("col", &WheelData::col);
  f.field("wheelStartPos", &WheelData::wheelStartPos);
  f.field("rotation", &WheelData::rotation);
}

ZEP_REGISTER(CarController2, "CarController2") {
  f.field("hands_steerange", &CarController2::hands_steerange);
  f.field("steerr_wheell", &CarController2::steerr_wheell);
  f.field("ileri_Button", &CarController2::ileri_Button);
  f.field("geri_Button", &CarController2::geri_Button);
  f.field("volante", &CarController2::volante);
  f.field("rg", &CarController2::rg);
  f.field("WColForward", &CarController2::WColForward);
  f.field("WColBack", &CarController2::WColBack);
  f.field("wheelsF", &CarController2::wheelsF);
  f.field("wheelsB", &CarController2::wheelsB);
  f.field("wheelOffset", &CarController2::wheelOffset);
  f.field("wheelRadius", &CarController2::wheelRadius);
  f.field("maxSteer", &CarController2::maxSteer);
  f.field("maxAccel", &CarController2::maxAccel);
  f.field("maxBrake", &CarController2::maxBrake);
  f.field("COM", &CarController2::COM);
  f.field("wheels", &CarController2::wheels);
  f.field("startPitch", &CarController2::startPitch);
  f.field("minPitch", &CarController2::minPitch);
  f.field("maxPitch", &CarController2::maxPitch);
  f.field("audioSourceCar", &CarController2::audioSourceCar);
  f.field("starSCar", &CarController2::starSCar);
}

CarController2::WheelData CarController2::SetupWheels(zep::SceneObject& wheel,
                                                      zep::WheelContact& col) {
  WheelData data;
  data.wheelTransform = &wheel;
  data.col = &col;
  data.wheelStartPos = wheel.transform().localPosition();
  data.rotation = 0;
  return data;
}

void CarController2::start() {
  line_.reserve(64);
  number_.reserve(32);
  // Taken before any steering, so each step composes the turn on this rest pose instead of adding
  // to the last one.
  rot = steerr_wheell->transform().localRotation();
  audioSourceCar->pitch = startPitch;
  rg->setCenterOfMass(COM->transform().localPosition());

  const size_t front = WColForward.size();
  // Sized for every contact up front, so the rear records can be written by index: with two front
  // contacts they start at 2. Any records loaded from the registered field are replaced.
  wheels.assign(front + WColBack.size(), WheelData{});
  // A model list shorter than its contact list stops here; the records not reached stay
  // empty and stop the wheel pass when it gets to them.
  for (size_t i = 0; i < front; ++i) {
    if (i >= wheelsF.size()) return;
    wheels[i] = SetupWheels(*wheelsF[i], *WColForward[i]);
  }
  for (size_t i = 0; i < WColBack.size(); ++i) {
    if (i >= wheelsB.size()) return;
    wheels[front + i] = SetupWheels(*wheelsB[i], *WColBack[i]);
  }
}

void CarController2::fixedUpdate() {
  // Forward wins when both buttons are held.
  float accel = 0;
  if (ileri_Button->pressed)
    accel = 1;
  else if (geri_Button->pressed)
    accel = -1;

  const auto angle = world().numberFormat().parseFloat(volante->text());
  if (!angle) return;  // not a number: this step changes nothing
  // With the default `maxSteer` of 30, a text of -250 gives 0.5, so the front contacts turn 15
  // degrees and the cab wheel 60.
  const float steer = *angle / -500.0f;

  // The cab wheel shows the steering of the previous step.
  steerr_wheell->transform().setLocalRotation(rot *
                                              zep::eulerToQuat({0.0f, hands_steerange, 0.0f}));

  // Moves first, so that the wheel models are posed with this step's steering angle.
  CarMove(accel, steer);
  UpdateWheels();
}

void CarController2::update() { SoundCar(); }

void CarController2::onDisable() {
  // Stopped before the torques are cleared; a waiting `beklet` would otherwise release the brake
  // and set reverse torque afterwards.
  stopAllRoutines();
  for (const auto& col : WColBack) {
    if (!col) continue;
    col->motorTorque = 0;
    col->brakeTorque = maxBrake;
  }
  starSCar = 0;
}

void CarController2::CarMove(float accel, float steer) {
  for (const auto& col : WColForward) {
    col->steerAngle = maxSteer * steer;
    hands_steerange = col->steerAngle * 4.0f;
  }

  if (accel == 0.0f) {
    // Idle: brake, but leave the last motor torque where it was.
    for (const auto& col : WColBack) col->brakeTorque = maxBrake;
  }
  if (accel != 0.0f && WColBack.size() < 2) return;  // the drive needs two rear contacts
  if (accel > 0.0f) {
    // The torque's sign is the only record of reversing. It is zeroed here, so the next step with
    // forward held takes the other branch and drives.
    if (WColBack[0]->motorTorque < 0.0f) {
      // Still reversing: one step of full brake before driving forward.
      for (const auto& col : WColBack) col->brakeTorque = maxBrake;
      WColBack[0]->motorTorque = 0;
      WColBack[1]->motorTorque = 0;
    } else {
      WColBack[0]->brakeTorque = 0;
      WColBack[1]->brakeTorque = 0;
      WColBack[0]->motorTorque = maxAccel * accel;
      WColBack[1]->motorTorque = maxAccel * accel;
    }
  }
  // Until the first routine wakes, the contacts keep their earlier torques, so a vehicle that was
  // idling stays braked during the wait.
  if (accel < 0.0f) startRoutine(beklet(WColBack[0], WColBack[1], accel));

  if (accel != 0.0f) {
    const zep::NumberFormat& format = world().numberFormat();
    format.formatTo(line_, accel);
    line_ += " - ";
    // Reads the torque now on the contact, so while reverse is still waiting the log shows the old
    // value.
    format.formatTo(number_, WColBack[0]->motorTorque);
    line_ += number_;
    world().log().write(line_);
  }

  // Left Shift is a keyboard hand brake for desktop builds.
  const zep::Input& input = world().input();
  // Comes after the button handling so that its brake torque overrides a release made above; the
  // motor torque is left as it is.
  if (input.key(zep::Key::LeftShift)) {
    for (const auto& col : WColBack) col->brakeTorque = maxBrake;
  } else if (input.keyUp(zep::Key::LeftShift)) {
    for (const auto& col : WColBack) {
      col->brakeTorque = 0;
      col->motorTorque = maxAccel * accel;
    }
  }

  starSCar = accel;
}

zep::Routine CarController2::beklet(zep::Ref<zep::WheelContact> col,
                                    zep::Ref<zep::WheelContact> col2, float accel) {
  // `accel` is the value from the call, while `maxAccel` is read after the wait: -1 and 25 give a
  // torque of -25.
  co_await zep::WaitSeconds{0.699999988079071f};
  col->brakeTorque = 0;
  col2->brakeTorque = 0;
  col->motorTorque = accel * maxAccel;
  col2->motorTorque = accel * maxAccel;
}

void CarController2::UpdateWheels() {
  const float step = world().time().fixedDeltaTime();
  const glm::vec3 up = transform().up();
  for (WheelData& w : wheels) {
    zep::Transform& model = w.wheelTransform->transform();
    zep::WheelContact& col = *w.col;
    const glm::vec3 p = model.localPosition();
    float height;
    zep::WheelHit hit;
    if (col.getGroundHit(hit)) {
      // Distance from contact point to model centre along the vehicle's up axis. With a radius of
      // 0.13, a distance of 0.15 lowers the model by 0.02; at exactly the radius it stays put.
      const float d = glm::dot(model.position() - hit.point, up);
      height = p.y - (d - wheelRadius);
    } else {
      height = w.wheelStartPos.y - wheelOffset;
    }
    model.setLocalPosition({p.x, height, p.z});
    // Revolutions per minute times 6 is degrees per second: 60 rpm over a 0.02 s step adds 7.2
    // degrees. Wrapping takes 358 to 5.2 and keeps the angle from growing without limit.
    w.rotation = zep::repeat(w.rotation + step * col.rpm() * 360.0f / 60.0f, 360.0f);
    // Replaces the whole local rotation, so the fixed 90 degree roll has to be given again each
    // time.
    model.setLocalRotation(zep::eulerToQuat({w.rotation, col.steerAngle, 90.0f}));
  }
}

void CarController2::SoundCar() {
  zep::AudioSource& source = *audioSourceCar;
  const float dt = world().time().deltaTime();
  // Closes a share of the remaining gap each frame, so the pitch eases in: at 0.02 s that is 1.6%
  // toward drive, and 3% toward idle below.
  if (starSCar != 0.0f) source.pitch = zep::lerp(source.pitch, maxPitch, dt * 0.8f);
  if (starSCar == 0.0f) source.pitch = zep::lerp(source.pitch, minPitch, dt * 1.5f);
}

}  // namespace game::driving
