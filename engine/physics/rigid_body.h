// A rigid body: makes its object (and the colliders on it and below it) move under forces,
// gravity and contacts. Poses flow from the simulation back to the object after each
// physics step; writing the object's transform moves the body there (a teleport for a
// dynamic body, a driven move for a kinematic one, whose speed is taken from the move so
// that things resting on it are carried).
//
// Units: kilograms, metres, seconds; angular velocity in radians per second about the
// world axes (positive y turns +z towards +x). Drag values are rates per second: a drag of
// 1 loses about 63 % of the speed in a second when nothing else acts.
//
// Values set before the body has entered the world (the step after it was added) are kept
// and applied then.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/fresh.h"

class btCollisionObject;
class btPersistentManifold;
class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace zep {

class Collider;
class PhysicsWorld;
class WheelContact;

enum class ForceMode {
  Force,           // newtons, over the step
  Impulse,         // newton-seconds, at once
  Acceleration,    // metres per second squared, over the step, whatever the mass
  VelocityChange,  // metres per second, at once, whatever the mass
};

class RigidBody : public Component {
  ZEP_COMPONENT(RigidBody)
 public:
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  bool freezeRotation = false;  // contacts and torques never turn it

  RigidBody() = default;
  RigidBody(const RigidBody&) = default;
  ~RigidBody() override;

  glm::vec3 velocity() const;
  void setVelocity(glm::vec3 v);
  glm::vec3 angularVelocity() const;
  void setAngularVelocity(glm::vec3 w);
  float speed() const;  // |velocity|, m/s
  // Velocity of the body's material at a world point.
  glm::vec3 pointVelocity(glm::vec3 worldPoint) const;

  // Centre of mass in the object's local space. By default it is the volume-weighted centre
  // of the body's colliders; setting it keeps it where it is put until reset.
  glm::vec3 centerOfMass() const;
  void setCenterOfMass(glm::vec3 local);
  void resetCenterOfMass();
  glm::vec3 worldCenterOfMass() const;

  void addForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  void addRelativeForce(glm::vec3 localForce, ForceMode mode = ForceMode::Force);
  void addTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode = ForceMode::Force);

  // A body at rest for a while sleeps: it costs nothing until something touches or moves it.
  bool isSleeping() const;
  void wakeUp();
  void sleep();

  bool inWorld() const { return state_.live; }

  void onEnable() override;
  void onDisable() override;

  struct State {
    State();
    ~State();
    PhysicsWorld* world = nullptr;
    std::uint32_t id = 0;
    bool live = false;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> emptyShape;
    bool inBtWorld = false;
    bool shapeDirty = true;
    int buildSerial = 0;               // changes each time the Bullet body is rebuilt
    std::vector<Collider*> colliders;  // solid colliders, in shape order
    std::vector<Collider*> triggers;   // trigger colliders that ride on this body
    std::vector<WheelContact*> wheels;
    bool comExplicit = false;
    glm::vec3 comLocal{0, 0, 0};   // object space
    glm::vec3 comOffset{0, 0, 0};  // the same, scaled: body frame = object frame moved by this
    float builtMass = -1, builtDrag = -1, builtAngularDrag = -1;
    int builtKinematic = -1, builtGravity = -1, builtFreeze = -1, builtLayer = -1;
    std::uint64_t poseStamp = ~0ull;
    // Kept until the body exists, then applied.
    glm::vec3 velocity{0, 0, 0}, angularVelocity{0, 0, 0};
    glm::vec3 pendingForce{0, 0, 0}, pendingTorque{0, 0, 0};
    glm::vec3 previousVelocity{0, 0, 0};  // before the last step, for impact speeds
    bool pendingSleep = false;
    // Riding on a bed (engine/physics/riders.cpp): carried along with it, off the solver.
    RigidBody* ridingOn = nullptr;
    int riders = 0;  // loads riding on this body
    struct Ride {
      float baseMass = 0;
      glm::vec3 baseInertia{0, 0, 0};   // this body's own, without riders
      glm::vec3 endVelocity{0, 0, 0};   // after the last step
      glm::vec3 acceleration{0, 0, 0};  // over the last step
      // What it touched after the last step: one object, or more.
      std::int64_t scanStep = -1;
      const btCollisionObject* touching = nullptr;
      const btPersistentManifold* manifold = nullptr;
      bool isBody0 = false;
      bool touchesMore = false;
      int touchPoints = 0;
      int stillSteps = 0;  // steps in a row it has rested still on one bed
      // While riding: its place in the bed's centre-of-mass frame, the surface under it
      // (normal towards it, friction), its own mass and inertia, its carried velocity, and
      // the contact with the bed as it was when it settled, in the bed's frame.
      glm::vec3 position{0, 0, 0};
      glm::quat rotation{1, 0, 0, 0};
      glm::vec3 normal{0, 1, 0};
      float friction = 0;
      float mass = 0;
      glm::vec3 inertia{0, 0, 0};
      glm::vec3 velocity{0, 0, 0};
      Collider* own = nullptr;
      Collider* under = nullptr;
      int points = 0;
      glm::vec3 point[4];
      float separation[4];
    } ride;
  };
  State& physicsState() { return state_; }
  const State& physicsState() const { return state_; }

 private:
  void leaveBed(bool sudden);
  Fresh<State> state_;
};

}  // namespace zep
