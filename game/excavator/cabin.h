// Cabin: the backhoe's cab doors and windows. Each of the four hinged parts has a key that
// swings it open about its own up axis by its angle and, on the next press, back; every
// press plays the door sound once. The parts swing smoothly towards their targets. Angles
// are degrees.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/key_field.h"

namespace game::excavator {

class Cabin : public zep::Behaviour {
  ZEP_COMPONENT(Cabin)
 public:
  // Target rotations (local, read at start) are state, not designer fields.
  zep::Ref<zep::SceneObject> Door_Left;
  zep::Key keyLeftDoor = zep::Key::None;
  float angelFB_LeftDoor = 0;
  float smooth = 0.3f;  // hinge smoothing: factor smooth × 10 × dt per frame
  glm::quat tRotationLeft_Door{1, 0, 0, 0};
  bool a = true;  // the next left-door press turns by +angle (true) or -angle (false)

  zep::Ref<zep::SceneObject> Door_Right;
  zep::Key keyRightDoor = zep::Key::None;
  float angelFB_RightDoor = 0;
  glm::quat tRotationRight_Door{1, 0, 0, 0};
  bool b = true;

  zep::Ref<zep::SceneObject> Window_Left;
  zep::Key keyLeftWindow = zep::Key::None;
  float angelFB_LeftWindow = 0;
  glm::quat tRotationLeft_Window{1, 0, 0, 0};
  bool c = true;

  zep::Ref<zep::SceneObject> Window_Right;
  zep::Key keyRightWindow = zep::Key::None;
  float angelFB_RightWindow = 0;
  glm::quat tRotationRight_Window{1, 0, 0, 0};
  bool d = true;

  zep::Ref<zep::AudioSource> sound_Door;  // set at start: the source on this object
  std::string doorS;                      // the door sound's clip

  void start() override;
  void update() override;
};

}  // namespace game::excavator
