// LegBrace: a machine standing on all its legs is anchored where it stands. Each pad in
// `pads` (the lowered legs' feet) stands on the ground when the ground lies within `reach`
// under its bottom; while every one of them does, the machine's body is held still
// (kinematic), so what the digging arm drags or pushes moves and the machine does not. With
// a leg up the body is free again, and work with the arm shares each push between the
// machine and what it meets by their masses: a heavy boulder drawn in drags a machine on
// its wheels towards it. It never moves a leg: the panel's buttons do that. It sits on the
// front legs' attachment, so it works while they are fitted.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/physics/rigid_body.h"

namespace game::excavator {

class LegBrace : public zep::Behaviour {
  ZEP_COMPONENT(LegBrace)
 public:
  zep::Ref<zep::RigidBody> body;                 // the machine
  std::vector<zep::Ref<zep::SceneObject>> pads;  // box-shaped feet, their local y up
  float reach = 0.03f;                           // metres of air under a pad still standing

  bool braced = false;  // (state)

  // Whether every pad stands on the ground now.
  bool onAllLegs() const;

  void fixedUpdate() override;
  void onDisable() override;  // a brace taken off lets the machine go

 private:
  void hold(bool braced);
};

}  // namespace game::excavator
