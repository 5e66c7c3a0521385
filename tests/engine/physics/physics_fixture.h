// A small physics scene for the physics tests: one App whose frames are exactly one
// physics step each, helpers that place static boxes, bodies and triggers, a component that
// writes down every contact callback it receives, and a four-wheel car on wheel contacts.
#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_contact.h"
#include "support/harness.h"

namespace physics_test {

// Every contact callback as "kind other@step", step being the physics step just taken.
class ContactLog : public zep::Behaviour {
  ZEP_COMPONENT(ContactLog)
 public:
  struct Entry {
    std::string kind;  // "trigger enter", "collision stay", ...
    std::string other;
    std::int64_t step;
    std::size_t contacts;
    glm::vec3 relativeVelocity;
  };
  std::vector<Entry> entries;

  void onTriggerEnter(zep::Collider& c) override { add("trigger enter", c, nullptr); }
  void onTriggerStay(zep::Collider& c) override { add("trigger stay", c, nullptr); }
  void onTriggerExit(zep::Collider& c) override { add("trigger exit", c, nullptr); }
  void onCollisionEnter(const zep::Collision& c) override {
    add("collision enter", *c.collider, &c);
  }
  void onCollisionStay(const zep::Collision& c) override { add("collision stay", *c.collider, &c); }
  void onCollisionExit(const zep::Collision& c) override { add("collision exit", *c.collider, &c); }

  int count(const std::string& kind) const {
    int n = 0;
    for (const Entry& e : entries) n += e.kind == kind;
    return n;
  }
  // The kinds in order with repeats of the same kind folded: "enter stay exit".
  std::string sequence() const {
    std::string s;
    for (size_t i = 0; i < entries.size(); ++i)
      if (i == 0 || entries[i].kind != entries[i - 1].kind)
        s += (s.empty() ? "" : ", ") + entries[i].kind;
    return s;
  }

 private:
  void add(const char* kind, zep::Collider& other, const zep::Collision* c) {
    entries.push_back({kind, other.object().name(), world().system<zep::PhysicsWorld>().stepCount(),
                       c ? c->contacts.size() : 0, c ? c->relativeVelocity : glm::vec3(0)});
  }
};

struct World {
  zep::test::Harness h;

  // One physics step per frame from the first call of steps() on (the App's first frame
  // only starts the clock).
  World() {
    h.dt = zep::PhysicsWorld::kStep;
    h.frame();
  }

  zep::App& app() { return h.app(); }
  zep::PhysicsWorld& physics() { return app().system<zep::PhysicsWorld>(); }
  void steps(int n) { h.frame(n); }

  zep::SceneObject& object(const std::string& name, glm::vec3 at,
                           zep::SceneObject* parent = nullptr) {
    auto& o = app().createObject(name, parent);
    o.transform().setLocalPosition(at);
    return o;
  }
  zep::BoxCollider& box(const std::string& name, glm::vec3 at, glm::vec3 size, bool trigger = false,
                        zep::SceneObject* parent = nullptr) {
    auto& c = object(name, at, parent).addComponent<zep::BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return c;
  }
  zep::RigidBody& body(const std::string& name, glm::vec3 at, glm::vec3 size, float mass = 1.0f) {
    auto& b = box(name, at, size).object().addComponent<zep::RigidBody>();
    b.mass = mass;
    return b;
  }
  // A flat static slab whose top is at y = 0.
  zep::BoxCollider& ground(const std::string& name = "Terrain", float extent = 200.0f) {
    return box(name, {0, -0.5f, 0}, {extent, 1, extent});
  }
};

// A 1,200 kg car, 1.8 m wide and 4.2 m long, on four wheel contacts of radius 0.35 m
// (front left, front right, rear left, rear right). Its body rides about 0.55 m above the
// ground; +z is forward.
struct Car {
  zep::RigidBody* body = nullptr;
  zep::WheelContact* wheels[4] = {};
  zep::WheelContact& frontLeft() { return *wheels[0]; }
  zep::WheelContact& frontRight() { return *wheels[1]; }

  static constexpr float kRadius = 0.35f;

  Car(World& w, glm::vec3 at, const std::string& name = "Car") {
    auto& root = w.object(name, at);
    auto& chassis = w.box("Chassis", {0, 0.35f, 0}, {1.8f, 0.6f, 4.2f}, false, &root);
    (void)chassis;
    body = &root.addComponent<zep::RigidBody>();
    body->mass = 1200;
    body->setCenterOfMass({0, 0, 0});
    const glm::vec3 at4[4] = {
        {-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
      auto& wc = w.object(names[i], at4[i], &root).addComponent<zep::WheelContact>();
      wc.radius = kRadius;
      wc.suspensionDistance = 0.3f;
      wc.suspensionSpring.spring = 35000;
      wc.suspensionSpring.damper = 4500;
      wheels[i] = &wc;
    }
  }
  void motor(float front, float rear) {
    wheels[0]->motorTorque = wheels[1]->motorTorque = front;
    wheels[2]->motorTorque = wheels[3]->motorTorque = rear;
  }
  void brake(float torque) {
    for (auto* wc : wheels) wc->brakeTorque = torque;
  }
  void steer(float degrees) { wheels[0]->steerAngle = wheels[1]->steerAngle = degrees; }
  glm::vec3 position() const { return body->transform().position(); }
  glm::vec3 forward() const { return body->transform().transformDirection({0, 0, 1}); }
  float forwardSpeed() const { return glm::dot(body->velocity(), forward()); }
};

}  // namespace physics_test
