// TrailerHitch: couples a trailer to the truck that backs onto it. It sits on the trailer,
// beside the trailer's Joint, whose anchor is the trailer's kingpin. While uncoupled the
// joint is off and the trailer stands on its wheels and its landing leg; once the truck's
// hitch point (`hitchPoint`, in the truck's own space) comes within `reach` metres of the
// kingpin, with the two headings within `maxAngle` degrees and the truck slower than
// `maxSpeed` (a walking pace), the trailer is set square on the hitch, the joint is
// connected to `truck` and switched on, and `sound` plays once. From then on it stays
// coupled. A level that starts with the rig coupled sets `coupled`. The level's task line
// (`task`, "Task: Attach the trailer" while the trailer waits) moves on to the parking
// once it is coupled.
#pragma once

#include <glm/vec3.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/ui_text.h"

namespace game::driving {

class TrailerHitch : public zep::Behaviour {
  ZEP_COMPONENT(TrailerHitch)
 public:
  zep::Ref<zep::RigidBody> truck;
  glm::vec3 hitchPoint{0, 0.3f, -4.2f};
  float reach = 0.6f;
  float maxAngle = 20.0f;
  float maxSpeed = 1.5f;
  bool coupled = false;
  zep::Ref<zep::AudioSource> sound;
  zep::Ref<zep::UiText> task;

  void awake() override;
  void fixedUpdate() override;

  // How far the truck's hitch is from the kingpin on the ground plane, metres (-1 without
  // a truck or joint): what a driver backing up judges.
  float gap() const;

 private:
  void couple();
};

}  // namespace game::driving
