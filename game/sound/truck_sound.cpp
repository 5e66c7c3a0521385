/*
 * Turns the truck's state into sound anew each frame. update() finds the drivetrain, works out
 * whether the view is from the cab, and hands over to three steps: engineNote() sets the looping
 * engine layers, events() compares gear, handbrake and brake with the last frame to fire
 * one-shots, and tyres() drives the squeal from the worst sideways slide. Only events() carries
 * state between frames, so it must run every frame to catch each change.
 */
#include "game/sound/truck_sound.h"

#include <algorithm>
#include <cmath>

#include "engine/app/app.h"
#include "engine/physics/wheel_contact.h"
#include "engine/render/camera.h"
#include "game/driving/skid_slip.h"

namespace game::sound {

ZEP_REGISTER(TruckSound, "TruckSound") {
  f.field("carController", &TruckSound::carController);
  f.field("engineSound", &TruckSound::engineSound);
  f.field("loadSound", &TruckSound::loadSound);
  f.field("eventSound", &TruckSound::eventSound);
  f.field("reverseSound", &TruckSound::reverseSound);
  f.field("tyreSound", &TruckSound::tyreSound);
  f.field("cabCamera", &TruckSound::cabCamera);
  f.field("recordedRpm", &TruckSound::recordedRpm);
  f.field("idleVolume", &TruckSound::idleVolume);
  f.field("fullVolume", &TruckSound::fullVolume);
  f.field("loadVolume", &TruckSound::loadVolume);
  f.field("cabVolume", &TruckSound::cabVolume);
  f.field("cabMuffle", &TruckSound::cabMuffle);
  f.field("hardStopSpeed", &TruckSound::hardStopSpeed);
  f.field("squealRange", &TruckSound::squealRange);
}

namespace {

// Starts a looping source if it is not playing already, or stops it.
void keepPlaying(zep::AudioSource& s, bool on) {
  // Acting only on a change matters because this is called every frame: a loop that is already
  // playing is left to run on.
  if (on && !s.isPlaying())
    s.play();
  else if (!on && s.isPlaying())
    s.stop();
}

}  // namespace

void TruckSound::start() {
  if (!carController) {
    // Walks up from this object, so the nearest controller wins.
    for (zep::SceneObject* o = &object(); o && !carController; o = o->parent())
      if (auto* c = o->getComponent<zep::CarController>()) carController = c;
  }
}

void TruckSound::update() {
  zep::CarController& c = *carController;
  zep::Drivetrain* d = c.drivetrain.tryGet();
  if (!d) d = object().getComponentInParent<zep::Drivetrain>();
  if (!d) return;
  const zep::Camera* main = zep::Camera::main(world());
  const bool inCab = main && cabCamera && &main->object() == cabCamera.tryGet();
  engineNote(*d, inCab);
  events(c, *d);
  tyres(c);
}

void TruckSound::engineNote(const zep::Drivetrain& d, bool inCab) {
  zep::AudioSource& engine = *engineSound;
  zep::AudioSource& load = *loadSound;
  const bool running = d.engineRunning && d.rpm() > 0;
  keepPlaying(engine, running);
  keepPlaying(load, running);
  // A stopped engine keeps its last pitch and volume; they are set again in the frame it restarts.
  if (!running) return;
  // With a clip recorded at 1200 rev/min, 600 plays at pitch 0.5 and 2400 at 2.
  const float pitch = std::clamp(d.rpm() / std::max(recordedRpm, 1.0f), 0.3f, 4.0f);
  const float throttle = std::clamp(d.throttle(), 0.0f, 1.0f);
  const float revs = std::clamp(
      (d.rpm() - d.engine.idleRpm) / std::max(d.maxRpm() - d.engine.idleRpm, 1.0f), 0.0f, 1.0f);
  const float inside = inCab ? cabVolume : 1.0f;
  engine.pitch = load.pitch = pitch;
  engine.volume = inside * (idleVolume + (fullVolume - idleVolume) * throttle);
  // At full throttle with the default volume, the layer goes from 0.7 * 0.35 = 0.245 at idle to
  // 0.7 at the red line.
  load.volume = inside * loadVolume * throttle * (0.35f + 0.65f * revs);
  engine.muffle = load.muffle = inCab ? cabMuffle : 0.0f;
}

void TruckSound::events(const zep::CarController& c, const zep::Drivetrain& d) {
  zep::AudioSource& shots = *eventSound;
  // `lastGear_` is -1 until the first pass, so the gear the truck starts in is not heard as a
  // change.
  if (lastGear_ >= 0 && d.gear() != lastGear_) shots.playOneShot("gear", 0.9f);
  lastGear_ = d.gear();

  const bool handbrake = c.handbrakeInput > 0.5f;
  if (handbrake && !handbrakeOn_) shots.playOneShot("handbrake", 0.8f);
  handbrakeOn_ = handbrake;

  const float speed = std::abs(d.bodySpeed());
  const bool braking = c.brakeInput > 0.1f;
  if (braking && !braking_) brakeFrom_ = speed;
  if (braking) {
    // The highest speed while the brake is held counts, so a truck that gathers speed downhill
    // under braking is judged by that speed.
    brakeFrom_ = std::max(brakeFrom_, speed);
    // Stays set until the release: braking from 6 m/s to 0.4 arms the hiss, and it sounds when the
    // pedal comes up, even if the truck has begun to roll again.
    if (speed < 0.5f && brakeFrom_ >= hardStopSpeed) hardStop_ = true;
  } else if (braking_ && hardStop_) {
    shots.playOneShot("airbrake", 0.8f);
    hardStop_ = false;
  }
  braking_ = braking;

  keepPlaying(*reverseSound, d.gear() < d.neutralGear());
}

void TruckSound::tyres(const zep::CarController& c) {
  float slide = 0;
  zep::WheelHit hit;
  // Only the largest slide is kept, so a wheel found in both lists does no harm, and wheels off
  // the ground add nothing.
  for (const auto* wheels : {&c.steeredWheels(), &c.handbrakeWheels()})
    for (const auto& w : *wheels)
      if (const zep::WheelContact* wc = w.tryGet(); wc && wc->getGroundHit(hit))
        slide = std::max(slide, std::abs(hit.sidewaysSlip));
  zep::AudioSource& squeal = *tyreSound;
  // With the default range, a slide 1.5 m/s above the skid threshold gives 0.5, so volume 0.65 and
  // pitch 1.0.
  const float amount =
      std::clamp((slide - driving::kSkidSlip) / std::max(squealRange, 0.01f), 0.0f, 1.0f);
  keepPlaying(squeal, amount > 0);
  squeal.volume = 0.3f + 0.7f * amount;
  squeal.pitch = 0.9f + 0.2f * amount;
}

}  // namespace game::sound
