// Components that turn a camera or its pivot about the object's own vertical axis (a turn
// about the local y axis after the current rotation) at 90 degrees per second, or spin any
// object at a set rate:
//  - RotateCameramy: keys Q (one way) and E (the other) while held;
//  - Rotate: `speed` degrees per second about its own x, y and z, from a random phase;
//  - CameraDondurme ("camera turning"): camera_Sag (right, +) and camera_Sol (left, -),
//    one frame's step each, for the scene's controls to call;
//  - CameraKontrolDondurme ("camera control turning"): an on-screen button that turns the
//    pivot while it is touched (each finger on it adds a step; on desktop the held left
//    button, once), drawn at alpha 0.8 while pressed and 0.38 otherwise.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_image.h"

namespace game::cameras {

class RotateCameramy : public zep::Behaviour {
  ZEP_COMPONENT(RotateCameramy)
 public:
  void update() override;
};

class Rotate : public zep::Behaviour {
  ZEP_COMPONENT(Rotate)
 public:
  glm::vec3 speed{0, 0, 0};  // degrees per second about local x, y, z

  void start() override;
  void update() override;
};

class CameraDondurme : public zep::Behaviour {
  ZEP_COMPONENT(CameraDondurme)
 public:
  zep::Ref<zep::SceneObject> cameraTarget;  // the pivot turned

  void camera_Sag();  // "sağ": right
  void camera_Sol();  // "sol": left
};

// Which way a turning button turns (Spanish: right, left).
enum class Directions { derecha = 0, izquierda = 1 };

class CameraKontrolDondurme : public zep::Behaviour {
  ZEP_COMPONENT(CameraKontrolDondurme)
 public:
  zep::Ref<zep::SceneObject> cameraTarget;  // the pivot turned
  Directions direction = Directions::derecha;

  void start() override;
  void update() override;

 private:
  void press(zep::UiImage& element);
  zep::Ref<zep::UiImage> element_;  // the element on this button's object
};

}  // namespace game::cameras

ZEP_ENUM(game::cameras::Directions, "derecha", "izquierda");
