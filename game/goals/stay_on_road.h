// StayOnRoad: keeps the truck to the paved ground of a level. Its `paved` objects are the
// road's pieces, the yard, the bays' aprons and the like: each covers the rectangle of its
// own x and z scale on the ground (a unit square scaled, turned with the object). Every
// physics step it looks at the wheels of `vehicle`, and at those of its `trailer` while that
// is coupled (a trailer cuts inside a curve behind the truck, so a rig that keeps the truck
// on the road may still drag its trailer over the verge); one that stands more than `margin`
// metres outside every paved rectangle (over the kerb, on the verge or the grass) puts the
// truck off the road. What that costs is the level's choice: with `yasak` set, leaving the
// road ends the run ("Off the road!"); otherwise it takes `penalty` seconds off the
// level's clock, and again for every further second the truck stays off, so a short cut
// across the grass costs more than the road would have taken. Nothing is looked at once
// the run has ended.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/wheel_contact.h"
#include "engine/vehicle/car_controller.h"
#include "game/driving/trailer_hitch.h"
#include "game/levelflow/level_manager.h"

namespace game::goals {

class StayOnRoad : public zep::Behaviour {
  ZEP_COMPONENT(StayOnRoad)
 public:
  zep::Ref<levelflow::LevelManager> levelManager;
  zep::Ref<zep::CarController> vehicle;
  zep::Ref<driving::TrailerHitch> trailer;  // its wheels count once it is coupled
  std::vector<zep::Ref<zep::SceneObject>> paved;
  float margin = 0.6f;  // metres a wheel may stand past a paved edge: the kerb's width
  bool yasak = false;   // leaving the road ends the run
  int penalty = 5;      // seconds off the clock each time it leaves, and each second off

  // What the run so far has seen: whether the truck is off the road now, how often it
  // left it and how many seconds that cost.
  bool offRoad = false;
  int timesOff = 0;
  int secondsLost = 0;

  void start() override;
  void fixedUpdate() override;

  // How far outside the paved ground a point lies, metres (0 on it).
  float outside(glm::vec3 point) const;

 private:
  struct Area {
    glm::vec2 centre, across, along, half;
  };
  void charge(int seconds);
  bool wheelOff(const zep::WheelContact* wheel) const;
  std::vector<Area> areas_;
  std::vector<zep::Ref<zep::WheelContact>> trailerWheels_;
  float offFor_ = 0;  // seconds since the truck last paid for being off the road
};

}  // namespace game::goals
