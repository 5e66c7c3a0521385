// AutopilotCourse: what the autopilot reads from a level scene before it drives — the
// vehicle and its on-screen controls, the level's goal and the way there. The engine knows
// nothing of the game, so the game's parts are found as data, by the names a scene file
// uses for them:
//   - the vehicle: the first CarController in the scene; its controls are the screen
//     elements named by its fields "throttleButton", "brakeButton", "handbrakeButton",
//     "gearUpButton" and "gearDownButton" ({"texture": path}); the steering wheel is the
//     first "kontrolmobile" widget, read through its fields "wheelPosition" and "angle";
//   - the goal, first found of: a parking bay ("ParkingManager", with the two
//     "TriggerFrontBack" volumes below it: the vehicle's "Front" marker stops in the front
//     one, having come in along the bay's axis), a loading zone ("yukbindir" or
//     "yukbindirtoplu": the vehicle stops in its middle), the goal volume "WinPoint";
//   - things that move across the way: boxes on kinematic bodies;
//   - a trailer: the first object tagged "Trailer" (watched, not steered for);
//   - cargo: objects carrying "k_yeredustu"; the least friction among their colliders sets
//     how gently the autopilot may speed up and slow down;
//   - the route: the children of an object named "AutopilotRoute", in order, are
//     waypoints on the ground to pass before the goal. The game ignores that object.
// Positions are world metres; the course lies on the ground plane (y is not used).
#pragma once

#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/rect.h"

namespace zep {

class App;
class BoxCollider;
class CarController;
class Component;
class SceneObject;
class UiImage;
struct FieldDesc;

struct AutopilotCourse {
  enum class Goal { None, Volume, Zone, Bay };

  CarController* car = nullptr;
  UiImage* throttle = nullptr;
  UiImage* brake = nullptr;
  UiImage* handbrake = nullptr;
  UiImage* gearUp = nullptr;
  UiImage* gearDown = nullptr;
  Component* wheel = nullptr;  // the steering-wheel widget
  const FieldDesc* wheelRect = nullptr;
  const FieldDesc* wheelAngle = nullptr;

  Goal goal = Goal::None;
  std::vector<glm::vec3> path;  // waypoints, then the goal's approach and a run-out
  glm::vec3 stopPoint{0};       // where the reference point comes to rest
  // The point of the vehicle that must reach stopPoint: the "Front" marker for a bay,
  // else the vehicle's own position.
  SceneObject* reference = nullptr;
  float cargoFriction = -1;  // least friction among the cargo's colliders; -1: no cargo
  std::vector<SceneObject*> cargo;
  SceneObject* trailer = nullptr;  // the first object tagged "Trailer", if any
  // Boxes on kinematic bodies (barrier arms and the like): the autopilot waits while one
  // stands across its way.
  std::vector<BoxCollider*> movers;
  std::string summary;  // one line for the log: what it aims for

  // Reads the current scene. An empty car means there is nothing to drive.
  static AutopilotCourse read(App& app);

  Rect wheelSquare() const;  // GUI pixels, origin top-left
  float wheelAngleNow() const;
};

}  // namespace zep
