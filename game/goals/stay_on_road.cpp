/*
 * Reduces the paved objects to flat rectangles once in start(), then tests wheel positions against
 * them on each physics step. fixedUpdate() keeps the on-road or off-road state between steps and
 * decides when a penalty falls due, while charge() applies it to the level's clock. Paved objects
 * moved after start() are not followed, because the steps read only the stored rectangles.
 */
#include "game/goals/stay_on_road.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "engine/app/app.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/wheel_contact.h"

namespace game::goals {

ZEP_REGISTER(StayOnRoad, "StayOnRoad") {
  f.field("levelManager", &StayOnRoad::levelManager);
  f.field("vehicle", &StayOnRoad::vehicle);
  f.field("trailer", &StayOnRoad::trailer);
  f.field("paved", &StayOnRoad::paved);
  f.field("margin", &StayOnRoad::margin);
  f.field("yasak", &StayOnRoad::yasak);
  f.field("penalty", &StayOnRoad::penalty);
  // Read back by reports and tests: what the run has cost so far.
  f.field("timesOff", &StayOnRoad::timesOff);
  f.field("secondsLost", &StayOnRoad::secondsLost);
}

namespace {

glm::vec2 ground(glm::vec3 v) { return {v.x, v.z}; }

// An axis that points straight up or down has almost no length on the ground; it yields (0, 1)
// here instead of a division by zero.
glm::vec2 unit(glm::vec2 v) {
  const float n = glm::length(v);
  return n > 1e-6f ? v / n : glm::vec2(0, 1);
}

}  // namespace

void StayOnRoad::start() {
  // The paved ground stands still: its rectangles are read once, so a step costs no more
  // than a few dot products per wheel.
  areas_.clear();
  areas_.reserve(paved.size());
  for (const auto& ref : paved) {
    const zep::SceneObject* o = ref.tryGet();
    if (!o) continue;
    const zep::Transform& t = o->transform();
    const glm::vec3 scale = t.lossyScale();
    // The order follows Area's members: centre, across, along, half. A piece scaled 8 by 20 gets
    // half extents 4 and 10.
    areas_.push_back({ground(t.position()),
                      unit(ground(t.right())),
                      unit(ground(t.forward())),
                      {std::abs(scale.x) * 0.5f, std::abs(scale.z) * 0.5f}});
  }
  // The trailer's wheels, found once: a step only reads where they are.
  trailerWheels_.clear();
  if (const driving::TrailerHitch* hitch = trailer.tryGet()) {
    std::vector<zep::WheelContact*> wheels;
    hitch->object().getComponentsInChildren<zep::WheelContact>(wheels);
    for (zep::WheelContact* w : wheels) trailerWheels_.emplace_back(w);
  }
}

bool StayOnRoad::wheelOff(const zep::WheelContact* wheel) const {
  return wheel && outside(wheel->transform().position()) > margin;
}

// Projects the point on each rectangle's own axes and keeps only the excess past the half extents,
// so a turned piece needs no special case. With halves 4 and 10, a point 5 across and 3 along is 1
// m outside. With no rectangles the result is 1e9, which is why fixedUpdate() returns early then.
float StayOnRoad::outside(glm::vec3 point) const {
  const glm::vec2 p = ground(point);
  float best = 1e9f;
  for (const Area& a : areas_) {
    const glm::vec2 d = p - a.centre;
    const float x = std::max(std::abs(glm::dot(d, a.across)) - a.half.x, 0.0f);
    const float z = std::max(std::abs(glm::dot(d, a.along)) - a.half.y, 0.0f);
    best = std::min(best, std::sqrt(x * x + z * z));
    if (best == 0) break;
  }
  return best;
}

void StayOnRoad::charge(int seconds) {
  levelflow::LevelManager* lm = levelManager.tryGet();
  if (!lm) return;
  lm->time -= seconds;
  secondsLost += seconds;
  if (lm->TimerLabel) lm->TimerLabel->setText(std::to_string(lm->time));
  // A penalty can step past zero, 3 seconds left less 5 giving -2, so the test is not for zero
  // alone.
  if (lm->time <= 0) {
    lm->StopClock();
    lm->GameOver("Time Out!");
  }
}

void StayOnRoad::fixedUpdate() {
  const zep::CarController* car = vehicle.tryGet();
  if (!car || areas_.empty() || levelflow::LevelManager::gameEnded) return;
  bool off = false;
  for (const auto* wheels : {&car->steeredWheels(), &car->handbrakeWheels()})
    for (const auto& ref : *wheels) off = off || wheelOff(ref.tryGet());
  const driving::TrailerHitch* hitch = trailer.tryGet();
  if (hitch && hitch->coupled)
    for (const auto& ref : trailerWheels_) off = off || wheelOff(ref.tryGet());
  if (!off) {
    offRoad = false;
    return;
  }
  // The step that leaves the road pays at once and restarts the timer, so the next charge comes a
  // full second later. With a penalty of 5, about 2.5 seconds off the road cost 15.
  if (!offRoad) {
    offRoad = true;
    ++timesOff;
    offFor_ = 0;
    if (yasak) {
      if (levelflow::LevelManager* lm = levelManager.tryGet()) lm->GameOver("Off the road!");
      return;
    }
    charge(penalty);
    return;
  }
  offFor_ += world().time().fixedDeltaTime();
  if (offFor_ >= 1.0f) {
    // Subtracting keeps the remainder, so charges don't drift later with the step length.
    offFor_ -= 1.0f;
    charge(penalty);
  }
}

}  // namespace game::goals
