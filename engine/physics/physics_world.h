// The physics world of the current scene, on Bullet's discrete dynamics world. Gravity is
// 9.81 m/s^2 down y. It advances by exactly one 0.02 s Bullet step per fixed step of the
// frame (none while the time scale is 0), so the same inputs give the same poses bit for
// bit. Each step, in order: the scene's changes are brought in (new and removed colliders,
// edited fields, moved static and kinematic objects), wheel contacts push their bodies,
// Bullet steps, poses are written back to the objects, then trigger and collision
// callbacks run.
//
// Who collides with whom: layers 0-31 with a collision matrix (all pairs on by default),
// and only pairs that can matter: a solid pair needs a dynamic body on one side; a pair
// with a trigger needs a rigid body (dynamic or kinematic) on one side; colliders of one
// body never meet. Contact callbacks follow the same rule.
//
// Contact callbacks: a pair that starts touching gets Enter after that step, Stay after
// every later step while it touches, and Exit after the step it stops (exits first, then
// enters, then stays, each in a stable order). They go to the enabled components on each
// collider's object and, when that is another object, on its rigid body's object.
//
// Loads resting still on a moving body (crates on a trailer's bed) are carried along with
// it rather than solved against it, until its motion would make them slide (see
// riders.cpp); callbacks and poses are as if they were solved.
//
// The world is emptied when the scene unloads; the layer matrix and gravity are kept.
#pragma once

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/system.h"
#include "engine/core/time.h"
#include "engine/physics/contact_events.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/wheel_solver.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace zep {

class World;
class Collider;
class Joint;
class RigidBody;
class WheelContact;

class PhysicsWorld : public System {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr std::uint32_t kAllLayers = 0xffffffffu;
  static constexpr float kStep = Time::kFixedStep;  // one step per fixed step of the clock

  explicit PhysicsWorld(World& app);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  World& world() const { return *app_; }

  void setGravity(glm::vec3 g);
  glm::vec3 gravity() const { return gravity_; }

  // Collision matrix; symmetric. Layers outside 0-31 are ignored.
  void setLayerCollision(int a, int b, bool collide);
  bool layersCollide(int a, int b) const;
  std::uint32_t layerMask(int layer) const { return layerMasks_[layer & 31]; }

  // The nearest hit along a ray within maxDistance on the layers in layerMask. The
  // direction need not be unit length. Triggers are skipped unless asked for. Boxes are met
  // exactly at their surface; a ray that starts inside a box does not report that box.
  bool raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
               std::uint32_t layerMask = kAllLayers,
               QueryTriggers triggers = QueryTriggers::Ignore);

  // Brings in scene changes now (steps and queries do it themselves).
  void syncTransforms();

  // Carrying resting loads on their beds (on by default). Off, every load is solved every
  // step as plain Bullet would; tests and benchmarks compare the two. Turning it off drops
  // whatever rides now.
  void setRidingLoads(bool on);
  bool ridingLoads() const { return ridingLoads_; }

  std::int64_t stepCount() const { return steps_; }
  int solverIterations() const;
  void setSolverIterations(int n);
  // The Bullet world, for diagnostics and the benchmark; engine users never need it.
  btDiscreteDynamicsWorld& bulletWorld();

  // System hooks.
  void fixedStep(float dt) override;
  void sceneUnloading() override;

  // Registration, called by the components as they enter and leave the world.
  void add(Collider& c);
  void remove(Collider& c);
  void add(RigidBody& b);
  void remove(RigidBody& b);
  void add(WheelContact& w);
  void remove(WheelContact& w);
  void add(Joint& j);
  void remove(Joint& j);
  // The colliders' body assignments, brought up to date if the scene changed.
  void resolveTopology();
  // A load riding on a bed takes its own motion back now; a body that is a bed drops its
  // riders. Called when the game moves, pushes or changes either.
  void dismountAll(RigidBody& b);

  struct Bullet;

 private:
  friend class WheelSolver;
  void createBullet();
  void destroyBullet();
  void sync();
  void rebuildTopology();
  void syncCollider(Collider& c);
  void syncBody(RigidBody& b);
  void rebuildBody(RigidBody& b);
  void buildStandalone(Collider& c);
  void removeStandalone(Collider& c);
  void addBodyToBullet(RigidBody& b);
  void removeBodyFromBullet(RigidBody& b);
  void syncJoint(Joint& j);
  void destroyJoint(Joint& j);
  void destroyJointsOf(RigidBody& b);
  void placeStandalone(Collider& c);
  void writeBack();
  void reinsertAll();
  void applyFilter(btCollisionObject& o, int layer);
  // Riding loads (riders.cpp).
  void measureMotion(float dt);
  void settleOnBeds();
  void mount(RigidBody& load, RigidBody& bed);
  void weighBed(RigidBody& bed);
  void loadBeds();
  void carryRiders(float dt);
  void wakeNextStep(RigidBody& load);
  void holdRiderContacts();
  void dismount(RigidBody& load);
  void dismountRiders(RigidBody& bed);

  World* app_;
  std::unique_ptr<Bullet> bt_;
  glm::vec3 gravity_{0, -9.81f, 0};
  std::array<std::uint32_t, kLayerCount> layerMasks_;
  std::vector<Collider*> colliders_;
  std::vector<RigidBody*> bodies_;
  std::vector<WheelContact*> wheels_;
  std::vector<Joint*> joints_;
  std::uint32_t nextId_ = 1;
  bool topologyDirty_ = false;
  bool filterDirty_ = false;
  bool ridingLoads_ = true;
  std::int64_t steps_ = 0;
  std::int64_t lastQuerySyncFrame_ = -1;
  ContactEvents events_;
  std::vector<RigidBody*> riders_;       // loads riding on beds, in the order they settled
  std::vector<RigidBody*> pendingWake_;  // riders that take their motion back next step
  std::vector<ContactEvents::HeldContact> held_;
  WheelSolver wheelSolver_;
};

}  // namespace zep
