/*
 * Turns the current scene into one AutopilotCourse by walking the object tree again for each kind
 * of thing it wants. The vehicle comes first, and without one the read ends early with only a
 * summary. Route waypoints have to be in the path before the goal is worked out, because the
 * goal's approach is laid from the last of them. A bay is tried first, and the other goals are
 * looked for only while none is set. The two wheel methods at the end read the widget afresh
 * through its handle at each call.
 */
#include "tools/autopilot_course.h"

#include <algorithm>
#include <functional>
#include <glm/geometric.hpp>
#include <optional>

#include "engine/app/app.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/driving/mobile_car_controller.h"
#include "game/goals/k_yeredustu.h"
#include "game/goals/parking_manager.h"
#include "game/goals/stay_on_road.h"
#include "game/goals/trigger_front_back.h"
#include "game/goals/yukbindir.h"
#include "game/goals/yukbindirtoplu.h"

namespace zep {

namespace {

// Parents come before their children, and inactive objects are visited too, so each visitor
// filters for itself. A visitor cannot stop the walk, which is why those wanting the first match
// test whether they already have one.
void eachObject(const App& app, const std::function<void(SceneObject&)>& visit) {
  std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
    visit(o);
    for (const auto& c : o.children()) walk(*c);
  };
  for (const auto& root : app.roots()) walk(*root);
}

// The first component of one of the types Ts on an active object (depth-first, scene
// order; on one object the first type listed wins).
template <class... Ts>
Component* findComponent(const App& app) {
  // The result is a plain Component, so a caller may cast it down only when it asked for a single
  // type.
  Component* found = nullptr;
  eachObject(app, [&](SceneObject& o) {
    if (found || !o.activeInHierarchy()) return;
    ((found = found ? found : static_cast<Component*>(o.getComponent<Ts>())), ...);
  });
  return found;
}

using Button = std::optional<game::driving::MobileCarController::TouchButton>;
Ref<UiImage> buttonImage(const Button& button) { return button ? button->texture : nullptr; }

glm::vec3 flat(glm::vec3 v) { return {v.x, 0, v.z}; }

// A vector too short to have a direction gives +z instead of a division by zero, as when the goal
// lies right on the last waypoint.
glm::vec3 unit(glm::vec3 v) {
  const float n = glm::length(v);
  return n > 1e-6f ? v / n : glm::vec3(0, 0, 1);
}

}  // namespace

AutopilotCourse AutopilotCourse::read(App& app) {
  AutopilotCourse c;
  eachObject(app, [&](SceneObject& o) {
    if (!c.car && o.activeInHierarchy()) c.car = o.getComponent<CarController>();
  });
  if (!c.car) {
    c.summary = "no vehicle on the vehicle package in this scene";
    return c;
  }
  // With any other kind of controller the button handles stay empty.
  if (const auto* mobile = dynamic_cast<const game::driving::MobileCarController*>(c.car.get())) {
    c.throttle = buttonImage(mobile->throttleButton);
    c.brake = buttonImage(mobile->brakeButton);
    c.handbrake = buttonImage(mobile->handbrakeButton);
    c.gearUp = buttonImage(mobile->gearUpButton);
    c.gearDown = buttonImage(mobile->gearDownButton);
  }
  c.wheel =
      static_cast<game::driving::kontrolmobile*>(findComponent<game::driving::kontrolmobile>(app));
  c.reference = &c.car->object();

  // Cargo and how much grip it has on the bed.
  eachObject(app, [&](SceneObject& o) {
    if (!o.activeInHierarchy() || !o.getComponent<game::goals::k_yeredustu>()) return;
    c.cargo.push_back(&o);
    // The -1 start means no friction has been read yet, so the first collider's value is taken as
    // it is: 0.6 and then 0.4 leaves 0.4. Cargo without a collider is still listed but leaves the
    // friction alone.
    if (const Collider* col = o.getComponent<Collider>())
      c.cargoFriction =
          c.cargoFriction < 0 ? col->friction : std::min(c.cargoFriction, col->friction);
  });

  eachObject(app, [&](SceneObject& o) {
    const RigidBody* body = o.getComponentInParent<RigidBody>();
    if (!body || !body->isKinematic || !o.activeInHierarchy()) return;
    if (auto* box = o.getComponent<BoxCollider>()) c.movers.push_back(box);
  });

  eachObject(app, [&](SceneObject& o) {
    if (!c.trailer && o.activeInHierarchy() && o.compareTag("Trailer")) c.trailer = &o;
  });

  eachObject(app, [&](SceneObject& o) {
    const auto* box = o.getComponent<BoxCollider>();
    if (!box || box->isTrigger || !o.activeInHierarchy() || o.getComponentInParent<RigidBody>() ||
        o.name() == "Terrain")
      return;
    const Transform& bt = o.transform();
    // Measured along the box's own axes, so turning it does not change the result: a 5 by 2 m box
    // has a larger half of 2.5 and is kept, an 8 m wall has 4 and is skipped.
    const glm::vec3 half = box->size * bt.lossyScale() * 0.5f;
    if (std::max(half.x, half.z) > 3.0f) return;
    std::array<glm::vec3, 4> corners;
    // The corners come out as (-x,-z), (-x,+z), (+x,-z), (+x,+z). GroundRect::fromCorners takes
    // the second minus the first as `along` and the third minus the first as `across`, so the
    // nesting of these loops matters.
    int k = 0;
    for (const float sx : {-1.0f, 1.0f})
      for (const float sz : {-1.0f, 1.0f})
        corners[static_cast<size_t>(k++)] = flat(bt.transformPoint(
            box->center + glm::vec3(sx * box->size.x * 0.5f, 0, sz * box->size.z * 0.5f)));
    c.obstacles.push_back(corners);
  });

  if (const auto* rule = static_cast<const game::goals::StayOnRoad*>(
          findComponent<game::goals::StayOnRoad>(app))) {
    // The same rectangles the rule measures a wheel against: a unit square scaled on the
    // ground and turned with its object.
    c.kerb = rule->margin;
    for (const auto& ref : rule->paved)
      if (const SceneObject* o = ref.tryGet()) {
        const Transform& pt = o->transform();
        const glm::vec3 scale = pt.lossyScale();
        GroundRect r;
        r.centre = {pt.position().x, pt.position().z};
        r.across = {pt.right().x, pt.right().z};
        r.along = {pt.forward().x, pt.forward().z};
        // A tilted object's axis gets shorter when laid on the ground, so it is brought back to
        // length one; an axis pointing straight up leaves nothing and gets a fixed direction.
        r.across = glm::length(r.across) > 1e-6f ? glm::normalize(r.across) : glm::vec2(1, 0);
        r.along = glm::length(r.along) > 1e-6f ? glm::normalize(r.along) : glm::vec2(0, 1);
        // A unit square scaled 8 by 20 reaches 4 m and 10 m from its centre.
        r.half = {std::abs(scale.x) * 0.5f, std::abs(scale.z) * 0.5f};
        c.paved.push_back(r);
      }
  }

  if (SceneObject* t = c.trailer.tryGet())
    if (auto* hitch = t->getComponent<game::driving::TrailerHitch>(); hitch && !hitch->coupled)
      c.hitch = hitch;
  if (SceneObject* route = app.find("AutopilotHitchRoute"))
    for (const auto& wp : route->children())
      c.hitchPath.push_back(flat(wp->transform().position()));

  // The route.
  if (SceneObject* route = app.find("AutopilotRoute"))
    for (const auto& wp : route->children()) c.path.push_back(flat(wp->transform().position()));

  const glm::vec3 start = flat(c.car->transform().position());
  // Where the vehicle will be coming from when it turns to the goal; this decides how a bay is
  // entered and which way the run-out points.
  const glm::vec3 from = c.path.empty() ? start : c.path.back();
  if (Component* bay = findComponent<game::goals::ParkingManager>(app)) {
    glm::vec3 front{0}, back{0};
    // Bit 1 is the front volume and bit 2 the back one. Only 3, both seen, gives an axis;
    // otherwise the goal stays None and the search below goes on.
    int found = 0;
    eachObject(app, [&](SceneObject& o) {
      const auto* t = o.getComponent<game::goals::TriggerFrontBack>();
      if (!t || t->manager.tryGet() != bay) return;
      const bool isFront = t->triggerType == game::goals::TriggerType::Front;
      (isFront ? front : back) = flat(o.transform().position());
      found |= isFront ? 1 : 2;
    });
    if (found == 3) {
      const glm::vec3 axis = unit(front - back);
      c.goal = Goal::Bay;
      c.bayFront = front;
      c.bayAxis = axis;
      SceneObject* marker = nullptr;
      eachObject(app, [&](SceneObject& o) {
        // Other vehicles may carry a "Front" tag as well, so the marker must belong to this car.
        if (!marker && o.compareTag("Front") && o.getComponentInParent<CarController>() == c.car)
          marker = &o;
      });
      c.frontMarker = marker;
      // Positive when the approach starts beyond the front volume. With the back at z = 0 and the
      // front at z = 5, coming from z = 40 gives 35 and backs in, while z = -20 gives -25 and
      // drives in forwards.
      c.reverseIn = glm::dot(from - front, axis) > 0;
      if (c.reverseIn) {
        // Stand out on the axis facing away from the bay, then back in.
        c.path.push_back(front + axis * 18.0f);
        // The path runs 20 m past the stop point, so there is still a point ahead to steer for
        // while the vehicle comes to rest.
        c.path.push_back(front + axis * 38.0f);
        c.stopPoint = front + axis * 18.0f;
      } else {
        // Come in straight along the bay's axis from well behind it.
        c.path.push_back(back - axis * 24.0f);
        c.path.push_back(back - axis * 10.0f);
        c.path.push_back(front);
        c.path.push_back(front + axis * 30.0f);
        // Here the marker, not the vehicle's origin, must reach the front volume. When backing in,
        // the reference stays the vehicle itself, since this first stop is out in front of the
        // bay.
        c.stopPoint = front;
        if (marker) c.reference = marker;
      }
      c.summary = std::string(c.reverseIn ? "back into" : "park in") + " the bay at " +
                  std::to_string(front.x) + ", " + std::to_string(front.z);
    }
  }
  if (c.goal == Goal::None) {
    SceneObject* target = nullptr;
    if (Component* zone = findComponent<game::goals::yukbindir, game::goals::yukbindirtoplu>(app)) {
      target = &zone->object();
      c.goal = Goal::Zone;
    } else if ((target = app.find("WinPoint"))) {
      c.goal = Goal::Volume;
    }
    if (target) {
      const glm::vec3 at = flat(target->transform().position());
      c.path.push_back(at);
      // A run-out of 30 m in the direction of arrival, which keeps the steering straight up to the
      // stop.
      c.path.push_back(at + unit(at - from) * 30.0f);
      c.stopPoint = at;
      c.summary =
          std::string(c.goal == Goal::Zone ? "deliver to the zone" : "drive into the goal") + " '" +
          target->name() + "'";
    }
  }
  if (c.goal == Goal::None)
    c.summary = "no goal found: a bay, a loading zone or \"WinPoint\"";
  else if (c.hitch)
    c.summary = "hitch the trailer, then " + c.summary;
  return c;
}

Rect AutopilotCourse::wheelSquare() const {
  const auto* w = wheel.tryGet();
  return w ? w->wheelPosition : Rect{};
}

float AutopilotCourse::wheelAngleNow() const {
  const auto* w = wheel.tryGet();
  return w ? w->angle : 0;
}

}  // namespace zep
