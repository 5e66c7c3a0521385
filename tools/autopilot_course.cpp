#include "tools/autopilot_course.h"

#include <algorithm>
#include <functional>
#include <glm/geometric.hpp>

#include "engine/app/app.h"
#include "engine/physics/collider.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene_io/field_writer.h"
#include "engine/ui/ui_image.h"
#include "engine/vehicle/car_controller.h"

namespace zep {

namespace {

void eachObject(const App& app, const std::function<void(SceneObject&)>& visit) {
  std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
    visit(o);
    for (const auto& c : o.children()) walk(*c);
  };
  for (const auto& root : app.roots()) walk(*root);
}

// The first active object (depth-first, scene order) carrying a component of one of the
// named types.
Component* findComponent(const App& app, std::initializer_list<std::string_view> types) {
  Component* found = nullptr;
  eachObject(app, [&](SceneObject& o) {
    if (found || !o.activeInHierarchy()) return;
    for (std::string_view t : types)
      if (Component* c = o.getComponent(t)) {
        found = c;
        return;
      }
  });
  return found;
}

void* fieldAddress(Component& c, const FieldDesc& d) { return d.in(c.type().self(c)); }

UiImage* buttonImage(App& app, const nlohmann::ordered_json& fields, const char* name) {
  const auto it = fields.find(name);
  if (it == fields.end() || !it->is_object() || !(*it)["texture"].is_string()) return nullptr;
  SceneObject* o = app.findPath((*it)["texture"].get<std::string>());
  return o ? o->getComponent<UiImage>() : nullptr;
}

glm::vec3 flat(glm::vec3 v) { return {v.x, 0, v.z}; }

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
  const auto fields = writeComponent(*c.car)["fields"];
  c.throttle = buttonImage(app, fields, "throttleButton");
  c.brake = buttonImage(app, fields, "brakeButton");
  c.handbrake = buttonImage(app, fields, "handbrakeButton");
  c.gearUp = buttonImage(app, fields, "gearUpButton");
  c.gearDown = buttonImage(app, fields, "gearDownButton");
  if ((c.wheel = findComponent(app, {"kontrolmobile"}))) {
    c.wheelRect = c.wheel->type().findField("wheelPosition");
    c.wheelAngle = c.wheel->type().findField("angle");
  }
  c.reference = &c.car->object();

  // Cargo and how much grip it has on the bed.
  eachObject(app, [&](SceneObject& o) {
    if (!o.activeInHierarchy() || !o.getComponent("k_yeredustu")) return;
    c.cargo.push_back(&o);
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

  // The route.
  if (SceneObject* route = app.find("AutopilotRoute"))
    for (const auto& wp : route->children()) c.path.push_back(flat(wp->transform().position()));

  const glm::vec3 start = flat(c.car->transform().position());
  const glm::vec3 from = c.path.empty() ? start : c.path.back();
  if (Component* bay = findComponent(app, {"ParkingManager"})) {
    glm::vec3 front{0}, back{0};
    int found = 0;
    eachObject(app, [&](SceneObject& o) {
      const Component* t = o.getComponent("TriggerFrontBack");
      if (!t) return;
      const FieldDesc* kind = t->type().findField("triggerType");
      const FieldDesc* manager = t->type().findField("manager");
      if (!kind || !manager) return;
      auto& self = const_cast<Component&>(*t);
      if (manager->type->getComponent(fieldAddress(self, *manager)) != bay) return;
      const bool isFront = kind->type->getEnum(fieldAddress(self, *kind)) == 0;
      (isFront ? front : back) = flat(o.transform().position());
      found |= isFront ? 1 : 2;
    });
    if (found == 3) {
      const glm::vec3 axis = unit(front - back);
      c.goal = Goal::Bay;
      // Come in straight along the bay's axis from well behind it.
      c.path.push_back(back - axis * 24.0f);
      c.path.push_back(back - axis * 10.0f);
      c.path.push_back(front);
      c.path.push_back(front + axis * 30.0f);
      c.stopPoint = front;
      SceneObject* marker = nullptr;
      eachObject(app, [&](SceneObject& o) {
        if (!marker && o.compareTag("Front") && o.getComponentInParent<CarController>() == c.car)
          marker = &o;
      });
      if (marker) c.reference = marker;
      c.summary = "park in the bay at " + std::to_string(front.x) + ", " + std::to_string(front.z);
    }
  }
  if (c.goal == Goal::None) {
    SceneObject* target = nullptr;
    if (Component* zone = findComponent(app, {"yukbindir", "yukbindirtoplu"})) {
      target = &zone->object();
      c.goal = Goal::Zone;
    } else if ((target = app.find("WinPoint"))) {
      c.goal = Goal::Volume;
    }
    if (target) {
      const glm::vec3 at = flat(target->transform().position());
      c.path.push_back(at);
      c.path.push_back(at + unit(at - from) * 30.0f);
      c.stopPoint = at;
      c.summary =
          std::string(c.goal == Goal::Zone ? "deliver to the zone" : "drive into the goal") + " '" +
          target->name() + "'";
    }
  }
  if (c.goal == Goal::None) c.summary = "no goal found: a bay, a loading zone or \"WinPoint\"";
  return c;
}

Rect AutopilotCourse::wheelSquare() const {
  if (!wheel || !wheelRect) return {};
  return *static_cast<const Rect*>(fieldAddress(*wheel, *wheelRect));
}

float AutopilotCourse::wheelAngleNow() const {
  if (!wheel || !wheelAngle) return 0;
  return *static_cast<const float*>(fieldAddress(*wheel, *wheelAngle));
}

}  // namespace zep
