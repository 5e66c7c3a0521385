// AutopilotCourse: what the autopilot reads from a level scene before it drives — the
// vehicle and its on-screen controls, the level's goal and the way there. It knows the
// game's components by type:
//   - the vehicle: the first CarController in the scene; its controls are the pictures of
//     a MobileCarController's throttle, brake, handbrake, gear-up and gear-down buttons;
//     the steering wheel is the first kontrolmobile widget (its square and its angle);
//   - the goal, first found of: a parking bay (a ParkingManager, with the two
//     TriggerFrontBack volumes that name it: the vehicle's "Front" marker stops in the front
//     one, having come in along the bay's axis), a loading zone (yukbindir or
//     yukbindirtoplu: the vehicle stops in its middle), the goal volume "WinPoint";
//   - things that move across the way: boxes on kinematic bodies;
//   - things that stand still on the ground to steer round: small static boxes;
//   - the paved ground: the rectangles of a StayOnRoad's `paved` objects;
//   - a trailer: the first object tagged "Trailer" (watched, not steered for);
//   - cargo: objects carrying k_yeredustu; the least friction among their colliders sets
//     how gently the autopilot may speed up and slow down;
//   - the route: the children of an object named "AutopilotRoute", in order, are
//     waypoints on the ground to pass before the goal. The game ignores that object.
// Positions are world metres; the course lies on the ground plane (y is not used). What it
// holds are handles, so a part destroyed while the course is in use reads as missing.
#pragma once

#include <array>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/rect.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/ui/ui_image.h"
#include "engine/vehicle/car_controller.h"
#include "game/driving/kontrolmobile.h"
#include "game/driving/trailer_hitch.h"
#include "tools/autopilot_plan.h"

namespace zep {

class App;

struct AutopilotCourse {
  enum class Goal { None, Volume, Zone, Bay };

  Ref<CarController> car;
  Ref<UiImage> throttle, brake, handbrake, gearUp, gearDown;
  Ref<game::driving::kontrolmobile> wheel;  // the steering-wheel widget

  Goal goal = Goal::None;
  std::vector<glm::vec3> path;  // waypoints, then the goal's approach and a run-out
  glm::vec3 stopPoint{0};       // where the reference point comes to rest
  // The point of the vehicle that must reach stopPoint: the "Front" marker for a bay,
  // else the vehicle's own position.
  Ref<SceneObject> reference;
  // A bay the vehicle comes to from its front end is backed into: the path ends 18 m out
  // along the bay's axis, and from there it reverses along the axis until its "Front"
  // marker reaches the front volume.
  bool reverseIn = false;
  glm::vec3 bayFront{0}, bayAxis{0, 0, 1};
  Ref<SceneObject> frontMarker;
  float cargoFriction = -1;  // least friction among the cargo's colliders; -1: no cargo
  std::vector<Ref<SceneObject>> cargo;
  Ref<SceneObject> trailer;  // the first object tagged "Trailer", if any
  // The trailer's coupling when the trailer stands uncoupled: the vehicle backs onto it
  // first, coming in front of it by `hitchPath` (the children of "AutopilotHitchRoute").
  Ref<game::driving::TrailerHitch> hitch;
  std::vector<glm::vec3> hitchPath;
  // Boxes on kinematic bodies (barrier arms and the like): the autopilot waits while one
  // stands across its way.
  std::vector<Ref<BoxCollider>> movers;
  // Things standing still on the ground that a vehicle must steer round (cones, parked
  // cars, rocks): static boxes no more than 6 m across, as their four corners on the
  // ground. Walls, kerbs, the ground itself and everything on a body are left out.
  std::vector<std::array<glm::vec3, 4>> obstacles;
  // The paved ground a road rule (StayOnRoad) keeps the vehicle to, and how far past its
  // edge a wheel may stand; empty where the level has no such rule.
  std::vector<GroundRect> paved;
  float kerb = 0.6f;
  std::string summary;  // one line for the log: what it aims for

  // Reads the current scene. An empty car means there is nothing to drive.
  static AutopilotCourse read(App& app);

  Rect wheelSquare() const;  // GUI pixels, origin top-left
  float wheelAngleNow() const;
};

}  // namespace zep
