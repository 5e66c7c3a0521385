// TruckSound: everything the player's truck is heard doing, read every frame from its car
// controller and drivetrain.
//  - The engine: a looping note played at engine rev/min ÷ `recordedRpm`, so it climbs from
//    idle to the red line and falls back at every change up; louder with the throttle.
//  - The load layer: the strained sound of the same engine, pitched alike, heard only under
//    throttle and more so at high revs.
//  - One-shots: the gear lever's clunk at every gear change, the handbrake's ratchet when
//    it is pulled on, and the air brakes' hiss when the brake is let go after a hard stop
//    (braked from at least `hardStopSpeed` down to standing).
//  - The reversing alarm, looping while a reverse gear is engaged.
//  - Tyre squeal, looping while a tyre slides sideways as fast as leaves skid marks, louder
//    the faster it slides.
// From the cab's own camera (`cabCamera` the main camera) the engine is heard from inside:
// quieter and muffled.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/vehicle/car_controller.h"

namespace game::sound {

class TruckSound : public zep::Behaviour {
  ZEP_COMPONENT(TruckSound)
 public:
  zep::Ref<zep::CarController> carController;  // empty: the one on this object or above
  zep::Ref<zep::AudioSource> engineSound;      // looping engine note
  zep::Ref<zep::AudioSource> loadSound;        // looping load layer
  zep::Ref<zep::AudioSource> eventSound;       // one-shots: gear, handbrake, air brake
  zep::Ref<zep::AudioSource> reverseSound;     // looping reversing alarm
  zep::Ref<zep::AudioSource> tyreSound;        // looping squeal
  zep::Ref<zep::SceneObject> cabCamera;        // the driver's-seat camera

  float recordedRpm = 1200;    // rev/min the engine clip was recorded at
  float idleVolume = 0.45f;    // engine note with no throttle
  float fullVolume = 0.9f;     // engine note at full throttle
  float loadVolume = 0.7f;     // load layer at full throttle and the red line
  float cabVolume = 0.55f;     // share of the engine's volume heard inside the cab
  float cabMuffle = 0.7f;      // high frequencies the cab takes away
  float hardStopSpeed = 4.0f;  // m/s a stop must start from to hiss
  float squealRange = 3.0f;    // m/s of slide above the skid-mark slip to full squeal

  void start() override;
  void update() override;

 private:
  void engineNote(const zep::Drivetrain& d, bool inCab);
  void events(const zep::CarController& c, const zep::Drivetrain& d);
  void tyres(const zep::CarController& c);

  int lastGear_ = -1;
  bool handbrakeOn_ = false;
  bool braking_ = false;
  float brakeFrom_ = 0;    // speed when the brake went on
  bool hardStop_ = false;  // braked hard to a stand: the release hisses
};

}  // namespace game::sound
