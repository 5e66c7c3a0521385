// Colliders: the shapes of things in the physics world. A collider belongs to the nearest
// enabled RigidBody on its object or up its parents (several colliders under one body make
// one compound body); a collider with no body above it is static. Units: metres.
//
// A collider takes part in the world while it is enabled on an active object. Field values
// and the object's pose and scale are read at the next physics step (or query), so they can
// be set right after adding the component. A trigger (isTrigger) reports overlaps and never
// pushes anything.
//
// Leaving the world: when a collider's object is deactivated or destroyed, or the collider
// is disabled, it leaves the world at once. The colliders it was touching then get
// onTriggerExit / onCollisionExit after the next physics step, with the leaving collider as
// the other side; the leaving collider's own components get no exit (they are off by then).
//
// Friction and bounciness combine by multiplying the two surfaces' values.
#pragma once

#include <array>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "engine/core/component.h"
#include "engine/physics/fresh.h"

class btCollisionObject;
class btCollisionShape;

namespace zep {

class PhysicsWorld;
class RigidBody;

class Collider : public Component {
 public:
  bool isTrigger = false;
  glm::vec3 center{0, 0, 0};  // offset of the shape from the object's origin, object space
  float friction = 0.8f;
  float bounciness = 0.0f;

  Collider() = default;
  Collider(const Collider&) = default;
  ~Collider() override;

  // The body this collider moves with, or nullptr when it is static.
  RigidBody* attachedRigidbody() const;
  // Whether it currently takes part in a physics world.
  bool inWorld() const { return state_.live; }
  // Forces the shape to be rebuilt at the next step (for data the world cannot watch).
  void markShapeChanged() { state_.forceRebuild = true; }

  void onEnable() override;
  void onDisable() override;

  // The designer fields every collider shares; each shape registers its own after these.
  template <class T>
  static void describeFields(FieldList<T>& f) {
    f.field("isTrigger", &Collider::isTrigger);
    f.field("center", &Collider::center);
    f.field("friction", &Collider::friction);
    f.field("bounciness", &Collider::bounciness);
  }

  // The values its shape is built from; the world rebuilds the shape when they change.
  using ShapeKey = std::array<float, 6>;
  virtual ShapeKey shapeKey() const = 0;
  // A new Bullet shape for the current fields, with the object's world scale applied and
  // without `center` (the world places the shape).
  virtual std::unique_ptr<btCollisionShape> buildShape(glm::vec3 scale) const = 0;
  // Roughly the enclosed volume in cubic metres, for the automatic centre of mass.
  virtual float volume(glm::vec3 scale) const = 0;

  struct State {
    State();
    ~State();
    PhysicsWorld* world = nullptr;
    std::uint32_t id = 0;
    bool live = false;
    bool forceRebuild = false;
    RigidBody* body = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> standalone;  // statics and triggers have their own
    bool standaloneInWorld = false;
    int childIndex = -1;  // position in its body's shape list (solid colliders on a body)
    bool built = false;
    bool builtTrigger = false;
    ShapeKey builtKey{};
    glm::vec3 builtScale{1, 1, 1};
    int builtLayer = -1;
    float builtFriction = -1, builtBounciness = -1;
    std::uint64_t poseStamp = ~0ull;
    // Pose of the shape relative to its body's object (or to the world when static).
    glm::vec3 relPosition{0, 0, 0};
    glm::quat relRotation{1, 0, 0, 0};
    // Which contact callbacks the components around it take; refreshed when their number
    // changes.
    std::size_t listenerStamp = ~std::size_t(0);
    bool wantsTriggers = false, wantsCollisions = false;
    bool wantsTriggerStays = false, wantsCollisionStays = false;
  };
  State& physicsState() { return state_; }
  const State& physicsState() const { return state_; }

 private:
  Fresh<State> state_;
};

}  // namespace zep
