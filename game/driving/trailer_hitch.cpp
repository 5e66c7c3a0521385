#include "game/driving/trailer_hitch.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace game::driving {

ZEP_REGISTER(TrailerHitch, "TrailerHitch") {
  f.field("truck", &TrailerHitch::truck);
  f.field("hitchPoint", &TrailerHitch::hitchPoint);
  f.field("reach", &TrailerHitch::reach);
  f.field("maxAngle", &TrailerHitch::maxAngle);
  f.field("maxSpeed", &TrailerHitch::maxSpeed);
  f.field("coupled", &TrailerHitch::coupled);
  f.field("sound", &TrailerHitch::sound);
  f.field("task", &TrailerHitch::task);
}

namespace {

glm::vec3 flat(glm::vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

void TrailerHitch::awake() {
  zep::Joint* joint = object().getComponent<zep::Joint>();
  if (!joint) return;
  // Before the first physics step, so an uncoupled trailer is never tied to the world.
  if (coupled && truck) {
    joint->connectedBody = truck;
    joint->setEnabled(true);
  } else {
    coupled = false;
    joint->setEnabled(false);
  }
}

float TrailerHitch::gap() const {
  const zep::Joint* joint = object().getComponent<zep::Joint>();
  const zep::RigidBody* body = truck.tryGet();
  if (!joint || !body) return -1;
  const glm::vec3 kingpin = transform().transformPoint(joint->anchor);
  const glm::vec3 hitch = body->transform().transformPoint(hitchPoint);
  return glm::length(flat(hitch - kingpin));
}

void TrailerHitch::fixedUpdate() {
  if (coupled) return;
  const zep::RigidBody* body = truck.tryGet();
  const float g = gap();
  if (!body || g < 0 || g > reach || body->speed() > maxSpeed) return;
  const glm::vec3 a = flat(body->transform().forward()), b = flat(transform().forward());
  if (glm::length(a) < 1e-3f || glm::length(b) < 1e-3f) return;
  const float cosAngle = glm::dot(glm::normalize(a), glm::normalize(b));
  if (cosAngle < std::cos(glm::radians(maxAngle))) return;
  couple();
}

void TrailerHitch::couple() {
  zep::Joint* joint = object().getComponent<zep::Joint>();
  if (!joint || !truck) return;
  // The coupling closes on the kingpin: move the trailer the last few centimetres so the
  // kingpin sits on the hitch, as the jaws of a real one pull it in.
  const glm::vec3 kingpin = transform().transformPoint(joint->anchor);
  const glm::vec3 hitch = truck->transform().transformPoint(hitchPoint);
  transform().setPosition(transform().position() + (hitch - kingpin));
  joint->connectedBody = truck;
  joint->setEnabled(true);
  coupled = true;
  if (zep::AudioSource* s = sound.tryGet()) s->play();
  // Attached, the rig's task is the bay.
  if (zep::UiText* t = task.tryGet()) t->setText("Task: Park in the parking zone");
}

}  // namespace game::driving
