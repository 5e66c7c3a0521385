// A level-like world for the physics benchmarks, built twice: through our layer and on plain
// Bullet, so that the two cost the same simulation.
//
// The world: flat terrain, 60 static boxes along a road, 6 trigger volumes across it, a
// 6 t truck on four wheels pulling a 2 t trailer (two wheels, ball-jointed hitch) with loose
// boxes on its bed (15 of 80 kg in the level; more, smaller ones of the same density when
// asked), held at 8 m/s down the road (+z) by a speed and lane keeper.
//   - ours:  App frames of one 0.02 s fixed step each, wheel contacts, a Joint, the trigger
//            volumes and the cargo with contact listeners as the game has them;
//   - plain: one btDiscreteDynamicsWorld, btRaycastVehicle for the truck and the trailer, a
//            btPoint2PointConstraint hitch, triggers as no-response objects whose overlaps
//            are read from the manifolds.
// What plain Bullet needs to carry the same loads, set as our layer sets it: the surfaces'
// friction of 0.8 (Bullet's default is 0.5), friction in two directions with cached
// directions (with one the loads creep sideways off a steering trailer), and the same
// sleeping speeds. Bullet's solver iterations stay at its default in both.
#pragma once

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/physics/collision.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_contact.h"

namespace bench {

constexpr float kStep = 0.02f;
constexpr float kTargetSpeed = 8.0f;
constexpr int kLevelLoads = 15;

constexpr float kTruckMass = 6000, kTrailerMass = 2000, kCargoMass = 80;
constexpr float kFriction = 0.8f;                             // every surface, as our default
constexpr float kSleepLinear = 0.12f, kSleepAngular = 0.12f;  // as our layer's bodies
const glm::vec3 kTruckAt{0, 1.3f, 0}, kTruckSize{2.4f, 1.0f, 6.0f};
const glm::vec3 kTrailerAt{0, 1.1f, -8.2f}, kTrailerSize{2.4f, 0.3f, 7.0f};
const glm::vec3 kHitch{0, 1.1f, -4.0f};  // world point where the drawbar meets the truck
constexpr float kWheelRadius = 0.5f, kTravel = 0.3f, kWheelTop = -0.3f;
const glm::vec3 kTruckWheels[4] = {
    {-1.1f, kWheelTop, 2}, {1.1f, kWheelTop, 2}, {-1.1f, kWheelTop, -2}, {1.1f, kWheelTop, -2}};
const glm::vec3 kTrailerWheels[2] = {{-1.1f, 0.1f - 0.3f, -2.3f}, {1.1f, 0.1f - 0.3f, -2.3f}};
constexpr float kTruckSpring = 150000, kTruckDamper = 15000;  // per wheel, N/m and N*s/m
constexpr float kTrailerSpring = 80000, kTrailerDamper = 8000;

const glm::vec3 kStaticBoxSize{1.5f, 2.0f, 1.5f};
const glm::vec3 kTriggerSize{12, 4, 6};

// The cargo: one layer in a grid of 3k by 5k boxes of 0.7/k m, k the smallest that fits
// the count (1 up to 15 loads, 2 up to 60, 4 up to 240). The outer boxes keep 5 cm from
// the bed's sides, whatever their size.
struct CargoLayout {
  int k = 1;
  explicit CargoLayout(int loads) {
    while (15 * k * k < loads) ++k;
  }
  float size() const { return 0.7f / float(k); }
  float mass() const { return kCargoMass / float(k * k * k); }
  glm::vec3 at(int i) const {
    const int cols = 3 * k, rows = 5 * k;
    const float bedTop = kTrailerAt.y + kTrailerSize.y / 2;
    const float outer = kTrailerSize.x / 2 - 0.05f - size() / 2;
    const float c = float(i % cols) - float(cols - 1) / 2,
                r = float(i / cols) - float(rows - 1) / 2;
    return {2 * outer / float(cols - 1) * c, bedTop + size() / 2 + 0.01f,
            kTrailerAt.z - 0.4f + 1.2f / float(k) * r};
  }
};

// The two roads. Straight: down +z from the origin, posts either side, gates across it.
// Turning: a circle of kCircle metres through the origin (centre at +x), driven clockwise
// seen from above, with the posts inside and outside it, the gates across it, low bumps
// on it, and a braking from 5 m/s to 2 m/s and back every 20 s.
enum class Course { Straight, Turning };
constexpr float kCircle = 30;
constexpr int kBrakingEvery = 1000, kBrakingFrom = 700, kBrakingTo = 850;  // steps
constexpr int kBumps = 4;
const glm::vec3 kBumpSize{5.0f, 0.04f, 2.0f};  // across the road, high, along it

// A point of the circle at `turn` of a lap from the start, `out` metres outside it.
inline glm::vec3 onCircle(float turn, float out, float y) {
  const float a = 6.2831853f * turn, r = kCircle + out;
  return {kCircle - r * std::cos(a), y, r * std::sin(a)};
}
// The heading of the circle there (about y, as a body's rotation).
inline float circleHeading(float turn) { return 6.2831853f * turn; }

inline glm::vec3 staticBoxAt(Course c, int i) {
  if (c == Course::Turning) return onCircle(float(i / 2) / 30, i % 2 ? 7.0f : -7.0f, 1.0f);
  return {i % 2 ? 7.0f : -7.0f, 1.0f, -20.0f + 6.0f * float(i / 2)};
}
inline glm::vec3 triggerAt(Course c, int i) {
  if (c == Course::Turning) return onCircle((float(i) + 0.25f) / 6, 0, 2.0f);
  return {0, 2.0f, 15.0f + 25.0f * float(i)};
}
inline float triggerHeading(Course c, int i) {
  return c == Course::Turning ? circleHeading((float(i) + 0.25f) / 6) : 0;
}
inline glm::vec3 bumpAt(int i) { return onCircle((float(i) + 0.6f) / kBumps, 0, 0.0f); }

// The driver, the same for both worlds: engine torque per driven wheel to hold the course's
// speed (negative to brake), and a steering angle in degrees (positive towards +x) that
// keeps the truck on the road: on the straight's centre line x = 0, or on the circle.
struct Driver {
  Course course = Course::Straight;
  int step = 0;
  float targetSpeed() const {
    if (course == Course::Straight) return kTargetSpeed;
    const int t = step % kBrakingEvery;
    return t >= kBrakingFrom && t < kBrakingTo ? 2.0f : 5.0f;
  }
  float torque(float speed) const {
    if (course == Course::Straight)
      return std::clamp(6000.0f * (kTargetSpeed - speed) + 1600.0f, 0.0f, 5000.0f);
    return std::clamp(6000.0f * (targetSpeed() - speed) + 1600.0f, -2000.0f, 5000.0f);
  }
  float steer(float x, float z, float headingX, float headingZ) const {
    if (course == Course::Straight) return std::clamp(-4.0f * x - 60.0f * headingX, -15.0f, 15.0f);
    // Towards the tangent, leaning in or out by how far off the circle the truck is.
    const float rx = x - kCircle, rz = z, r = std::max(std::hypot(rx, rz), 1.0f);
    const float ux = rx / r, uz = rz / r, off = std::clamp(0.3f * (r - kCircle), -1.0f, 1.0f);
    const float dx = uz - off * ux, dz = -ux - off * uz;
    const float angle = std::atan2(headingZ * dx - headingX * dz, headingX * dx + headingZ * dz);
    const float ahead = std::atan(4.0f / kCircle);  // the wheelbase's share
    return std::clamp(57.29578f * (ahead + 1.5f * angle), -25.0f, 25.0f);
  }
};

// A load is on the bed while its centre is above the bed and within its outline.
inline bool onBed(glm::vec3 p) {
  return p.y > 0 && std::abs(p.x) < kTrailerSize.x / 2 && std::abs(p.z) < kTrailerSize.z / 2;
}

// CPU time of this thread: the set-ups are compared on a machine that may be busy.
inline double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// --- our layer -------------------------------------------------------------------------------

class SpeedHold : public zep::Behaviour {
  ZEP_COMPONENT(SpeedHold)
 public:
  zep::RigidBody* body = nullptr;
  zep::WheelContact* wheels[4] = {};  // front left, front right, rear left, rear right
  Driver driver;
  float odometer = 0;
  void fixedUpdate() override {
    const zep::Transform& t = body->transform();
    const float v = glm::dot(body->velocity(), t.forward());
    odometer += v * kStep;
    const glm::vec3 p = t.position(), f = t.forward();
    wheels[0]->steerAngle = wheels[1]->steerAngle = driver.steer(p.x, p.z, f.x, f.z);
    wheels[2]->motorTorque = wheels[3]->motorTorque = driver.torque(v);
    ++driver.step;
  }
};
ZEP_REGISTER(SpeedHold, "BenchSpeedHold") {}

// What the level's goal volumes and cargo listen for.
class TriggerWatch : public zep::Behaviour {
  ZEP_COMPONENT(TriggerWatch)
 public:
  int stays = 0;
  void onTriggerStay(zep::Collider& other) override { stays += other.object().name() == "Truck"; }
};
ZEP_REGISTER(TriggerWatch, "BenchTriggerWatch") {}

class CrashWatch : public zep::Behaviour {
  ZEP_COMPONENT(CrashWatch)
 public:
  int crashes = 0;
  void onCollisionEnter(const zep::Collision& c) override {
    crashes += c.otherObject().name() == "Terrain";
  }
};
ZEP_REGISTER(CrashWatch, "BenchCrashWatch") {}

struct OurLevel {
  zep::App app{[] {
    zep::AppConfig c;
    c.inMemoryPrefs = true;
    return c;
  }()};
  zep::FrameInput input;
  zep::RigidBody* truck = nullptr;
  zep::RigidBody* trailer = nullptr;
  std::vector<zep::RigidBody*> cargo;
  SpeedHold* hold = nullptr;

  zep::BoxCollider& box(const std::string& name, glm::vec3 at, glm::vec3 size,
                        bool trigger = false) {
    auto& o = app.createObject(name);
    o.transform().setLocalPosition(at);
    auto& c = o.addComponent<zep::BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return c;
  }
  zep::WheelContact& wheel(zep::SceneObject& parent, glm::vec3 at, float spring, float damper) {
    auto& w = app.createObject("Wheel", &parent).addComponent<zep::WheelContact>();
    w.center = at;
    w.radius = kWheelRadius;
    w.suspensionDistance = kTravel;
    w.suspensionSpring.spring = spring;
    w.suspensionSpring.damper = damper;
    // The spring pushes over the whole travel, as a raycast vehicle's does in plain Bullet
    // (its rest length is the travel). Pushing only past half of it (our default) the springs
    // cannot carry the loaded trailer: it sat on its bump stops, rolled in the turns until its
    // low wheel's mount dipped under the road (losing that wheel), and dragged a corner along
    // the circle, some 8 kN of drag that let each world's loads fall when its scraping chose.
    w.suspensionSpring.targetPosition = 0;
    return w;
  }

  // riding: whether resting loads ride their bed (our default) or are solved every step.
  explicit OurLevel(int loads = kLevelLoads, bool riding = true, Course course = Course::Straight) {
    input.deltaTime = kStep;
    app.system<zep::PhysicsWorld>().setRidingLoads(riding);
    box("Terrain", {0, -0.5f, 900}, {400, 1, 2000});
    for (int i = 0; i < 60; ++i) box("Post", staticBoxAt(course, i), kStaticBoxSize);
    for (int i = 0; i < 6; ++i) {
      auto& g = box("Gate", triggerAt(course, i), kTriggerSize, true).object();
      g.transform().setLocalRotation(glm::angleAxis(triggerHeading(course, i), glm::vec3(0, 1, 0)));
      g.addComponent<TriggerWatch>();
    }
    if (course == Course::Turning)
      for (int i = 0; i < kBumps; ++i)
        box("Bump", bumpAt(i), kBumpSize)
            .object()
            .transform()
            .setLocalRotation(
                glm::angleAxis(circleHeading((float(i) + 0.6f) / kBumps), glm::vec3(0, 1, 0)));

    auto& t = box("Truck", kTruckAt, kTruckSize).object();
    truck = &t.addComponent<zep::RigidBody>();
    truck->mass = kTruckMass;
    zep::WheelContact* w[4];
    for (int i = 0; i < 4; ++i) w[i] = &wheel(t, kTruckWheels[i], kTruckSpring, kTruckDamper);
    hold = &t.addComponent<SpeedHold>();
    hold->body = truck;
    hold->driver.course = course;
    std::copy(w, w + 4, hold->wheels);

    auto& r = box("Trailer", kTrailerAt, kTrailerSize).object();
    trailer = &r.addComponent<zep::RigidBody>();
    trailer->mass = kTrailerMass;
    for (const glm::vec3& at : kTrailerWheels) wheel(r, at, kTrailerSpring, kTrailerDamper);
    auto& hitch = r.addComponent<zep::Joint>();
    hitch.connectedBody = truck;
    hitch.kind = zep::JointKind::Ball;
    hitch.anchor = kHitch - kTrailerAt;

    const CargoLayout layout(loads);
    for (int i = 0; i < loads; ++i) {
      auto& c = box("yuk" + std::to_string(i + 1), layout.at(i), glm::vec3(layout.size())).object();
      c.addComponent<zep::RigidBody>().mass = layout.mass();
      c.addComponent<CrashWatch>();
      cargo.push_back(c.getComponent<zep::RigidBody>());
    }
  }
  long loadSteps = 0, ridingSteps = 0;  // loads after each step, and of them those riding
  void step() {
    app.frame(input);
    for (const zep::RigidBody* c : cargo) ridingSteps += c->physicsState().ridingOn != nullptr;
    loadSteps += static_cast<long>(cargo.size());
  }
  // The share of the loads' steps spent riding, in %.
  double ridingShare() const {
    return loadSteps ? 100.0 * double(ridingSteps) / double(loadSteps) : 0;
  }
  // Where load k is, in the trailer's frame.
  glm::vec3 placeOnBed(size_t k) const {
    return trailer->transform().inverseTransformPoint(cargo[k]->transform().position());
  }
  int loadsOnBed() const {
    int n = 0;
    for (size_t k = 0; k < cargo.size(); ++k) n += onBed(placeOnBed(k));
    return n;
  }
  // Down the road on the straight; along the truck's own path on the circle.
  float distance() const {
    if (hold->driver.course == Course::Straight)
      return truck->transform().position().z - kTruckAt.z;
    return hold->odometer;
  }
};

// --- plain Bullet ------------------------------------------------------------------------------

inline btVector3 bt(glm::vec3 v) { return {v.x, v.y, v.z}; }

struct PlainLevel {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btMotionState>> motions;
  std::vector<btCollisionObject*> triggers;
  btRaycastVehicle::btVehicleTuning tuning;
  btDefaultVehicleRaycaster raycaster{&world};
  std::unique_ptr<btRaycastVehicle> truck, trailer;
  std::unique_ptr<btPoint2PointConstraint> hitch;
  btRigidBody* truckBody = nullptr;
  btRigidBody* trailerBody = nullptr;
  std::vector<btRigidBody*> cargo;
  int triggerStays = 0;
  Driver driver;
  float odometer = 0;

  btBoxShape* boxShape(glm::vec3 size) {
    shapes.push_back(std::make_unique<btBoxShape>(bt(size * 0.5f)));
    return static_cast<btBoxShape*>(shapes.back().get());
  }
  btRigidBody* body(glm::vec3 at, glm::vec3 size, float mass, float heading = 0) {
    btBoxShape* s = boxShape(size);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) s->calculateLocalInertia(mass, inertia);
    btTransform t;
    t.setIdentity();
    t.setOrigin(bt(at));
    t.setRotation(btQuaternion(btVector3(0, 1, 0), heading));
    motions.push_back(std::make_unique<btDefaultMotionState>(t));
    bodies.push_back(std::make_unique<btRigidBody>(mass, motions.back().get(), s, inertia));
    btRigidBody* b = bodies.back().get();
    b->setFriction(kFriction);
    b->setSleepingThresholds(kSleepLinear, kSleepAngular);
    world.addRigidBody(b);
    return b;
  }
  std::unique_ptr<btRaycastVehicle> vehicle(btRigidBody* chassis, const glm::vec3* wheels, int n,
                                            float spring, float damper, float mass) {
    auto v = std::make_unique<btRaycastVehicle>(tuning, chassis, &raycaster);
    chassis->setActivationState(DISABLE_DEACTIVATION);
    world.addAction(v.get());
    v->setCoordinateSystem(0, 1, 2);
    for (int i = 0; i < n; ++i) {
      btWheelInfo& w =
          v->addWheel(bt(wheels[i]), {0, -1, 0}, {-1, 0, 0}, kTravel, kWheelRadius, tuning, i < 2);
      // Bullet's spring and damper are per kilogram of chassis: each wheel pushes with
      // stiffness * compression * chassis mass.
      w.m_suspensionStiffness = spring / mass;
      w.m_wheelsDampingCompression = w.m_wheelsDampingRelaxation = damper / mass;
      w.m_maxSuspensionForce = 1e6f;
    }
    return v;
  }

  explicit PlainLevel(int loads = kLevelLoads, Course course = Course::Straight) {
    driver.course = course;
    world.getSolverInfo().m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS |
                                          SOLVER_ENABLE_FRICTION_DIRECTION_CACHING |
                                          SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION;
    body({0, -0.5f, 900}, {400, 1, 2000}, 0);
    for (int i = 0; i < 60; ++i) body(staticBoxAt(course, i), kStaticBoxSize, 0);
    if (course == Course::Turning)
      for (int i = 0; i < kBumps; ++i)
        body(bumpAt(i), kBumpSize, 0, circleHeading((float(i) + 0.6f) / kBumps));
    for (int i = 0; i < 6; ++i) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(boxShape(kTriggerSize));
      btTransform t;
      t.setIdentity();
      t.setOrigin(bt(triggerAt(course, i)));
      t.setRotation(btQuaternion(btVector3(0, 1, 0), triggerHeading(course, i)));
      o->setWorldTransform(t);
      o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                           btCollisionObject::CF_STATIC_OBJECT);
      world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      triggers.push_back(o.get());
      objects.push_back(std::move(o));
    }
    truckBody = body(kTruckAt, kTruckSize, kTruckMass);
    truck = vehicle(truckBody, kTruckWheels, 4, kTruckSpring, kTruckDamper, kTruckMass);
    trailerBody = body(kTrailerAt, kTrailerSize, kTrailerMass);
    trailer = vehicle(trailerBody, kTrailerWheels, 2, kTrailerSpring, kTrailerDamper, kTrailerMass);
    hitch = std::make_unique<btPoint2PointConstraint>(
        *truckBody, *trailerBody, bt(kHitch - kTruckAt), bt(kHitch - kTrailerAt));
    world.addConstraint(hitch.get(), true);
    const CargoLayout layout(loads);
    for (int i = 0; i < loads; ++i)
      cargo.push_back(body(layout.at(i), glm::vec3(layout.size()), layout.mass()));
  }
  void step() {
    const float v = float(truck->getCurrentSpeedKmHour()) / 3.6f;
    odometer += v * kStep;
    const btTransform& t = truckBody->getWorldTransform();
    const btVector3 forward = t.getBasis().getColumn(2);
    const btVector3& p = t.getOrigin();
    const float steer =
        driver.steer(float(p.x()), float(p.z()), float(forward.x()), float(forward.z())) *
        SIMD_RADS_PER_DEG;
    for (int i = 0; i < 2; ++i) truck->setSteeringValue(steer, i);
    for (int i = 2; i < 4; ++i) truck->applyEngineForce(driver.torque(v) / kWheelRadius, i);
    ++driver.step;
    world.stepSimulation(kStep, 0, kStep);
    // What a game needs from the step: who is inside a trigger.
    for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      if (m->getNumContacts() == 0) continue;
      for (btCollisionObject* t : triggers)
        if (m->getBody0() == t || m->getBody1() == t) ++triggerStays;
    }
  }
  int loadsOnBed() const {
    int n = 0;
    const btTransform bed = trailerBody->getWorldTransform().inverse();
    for (const btRigidBody* c : cargo) {
      const btVector3 p = bed * c->getWorldTransform().getOrigin();
      n += onBed({float(p.x()), float(p.y()), float(p.z())});
    }
    return n;
  }
  float distance() const {
    if (driver.course == Course::Straight)
      return float(truckBody->getWorldTransform().getOrigin().z()) - kTruckAt.z;
    return odometer;
  }
};

inline bool sameDistance(float a, float b) {
  return std::abs(a - b) <= 0.02f * std::max(std::abs(a), std::abs(b));
}

// --- the runs --------------------------------------------------------------------------------

constexpr int kWarmSteps = 300;    // up to speed, loads settled
constexpr int kTimedSteps = 1500;  // 30 s: 240 m of the straight, 1.5 braking cycles of the circle
constexpr int kTurn = 50;          // steps each world takes in turn

// One world's figures over the runs: medians of the CPU seconds per step and of the ratio to
// plain Bullet's in the same run; loads on the bed and distance of the last run.
struct Side {
  double perStep = 0, ratio = 0;
  int onBed = 0;
  float distance = 0;
  double riding = 0;  // % of the loads' steps spent riding (ours only)
  float moved = 0;    // m: the farthest a load still aboard moved on the bed (ours, solved)
};

struct Comparison {
  Side ours, solved, plain;  // riding loads, every load solved, plain Bullet
  // The older names, for the programs that read them.
  double oursPerStep = 0, plainPerStep = 0, ratio = 0;
  int oursOnBed = 0, plainOnBed = 0;
  float oursDistance = 0, plainDistance = 0;
  // m: the largest gap between a load's place on the bed with riding and solved, of the
  // loads aboard in both, beyond how far the solver itself moved that load on its bed.
  float apart = 0;
  std::string failure;  // empty when the worlds ended alike in every run
};

// A riding load ends within this of the solved one's place on the bed, beyond how far the
// solver itself moved that load over the run: Bullet's solver lets a load resting on a
// turning bed creep a fraction of a millimetre a second, which a riding load does not.
constexpr float kSamePlace = 0.05f;

// Steps kept out of line so that an instruction profile can count them alone
// (valgrind --tool=callgrind --toggle-collect='*timedSteps*').
template <class Level>
[[gnu::noinline]] void timedSteps(Level& level, int steps, double& seconds) {
  const double t0 = threadSeconds();
  for (int i = 0; i < steps; ++i) level.step();
  seconds += threadSeconds() - t0;
}

// How the worlds ended: riding must lose no load that solving every load keeps, nor keep
// one it loses, and ride each load where the solver has it (kSamePlace); on the straight
// every world keeps them all. The trucks within 2 % of each other's distance, all three.
// Empty when they match, else what differs.
inline std::string mismatch(int loads, Course course, const Side& ours, const Side& solved,
                            const Side& plain, float apart) {
  std::string why;
  const auto counts = [&] {
    return "loads on the bed: ours " + std::to_string(ours.onBed) + ", solved " +
           std::to_string(solved.onBed) + ", plain Bullet " + std::to_string(plain.onBed) + " of " +
           std::to_string(loads) + "; ";
  };
  if (ours.onBed != solved.onBed ||
      (course == Course::Straight && (ours.onBed != loads || plain.onBed != loads)))
    why += counts();
  if (apart > kSamePlace)
    why += "a riding load " + std::to_string(apart) + " m from the solved one's place; ";
  if (!sameDistance(ours.distance, plain.distance) || !sameDistance(ours.distance, solved.distance))
    why += "distance driven: ours " + std::to_string(ours.distance) + " m, solved " +
           std::to_string(solved.distance) + " m, plain Bullet " + std::to_string(plain.distance) +
           " m; ";
  return why;
}

// The three worlds built side by side and stepped in turns of kTurn steps, so that a machine
// whose load changes during a run weighs on all alike. Each run checks the end states.
inline Comparison compare(int loads, int runs, Course course = Course::Straight,
                          int timedSteps_ = kTimedSteps) {
  Comparison out;
  std::vector<double> t[3], r[2];
  for (int run = 0; run < runs; ++run) {
    auto a = std::make_unique<OurLevel>(loads, true, course);
    auto s = std::make_unique<OurLevel>(loads, false, course);
    auto b = std::make_unique<PlainLevel>(loads, course);
    for (int i = 0; i < kWarmSteps; ++i) {
      a->step();
      s->step();
      b->step();
    }
    std::vector<glm::vec3> startA, startS;
    for (size_t k = 0; k < a->cargo.size(); ++k) {
      startA.push_back(a->placeOnBed(k));
      startS.push_back(s->placeOnBed(k));
    }
    double sa = 0, ss = 0, sb = 0;
    for (int chunk = 0; chunk < timedSteps_ / kTurn; ++chunk) {
      // Each world goes first in turn, so that none always follows the same one.
      switch (chunk % 3) {
        case 0:
          timedSteps(*a, kTurn, sa), timedSteps(*s, kTurn, ss), timedSteps(*b, kTurn, sb);
          break;
        case 1:
          timedSteps(*s, kTurn, ss), timedSteps(*b, kTurn, sb), timedSteps(*a, kTurn, sa);
          break;
        default: timedSteps(*b, kTurn, sb), timedSteps(*a, kTurn, sa), timedSteps(*s, kTurn, ss);
      }
    }
    const double n = double(timedSteps_ / kTurn * kTurn);
    t[0].push_back(sa / n);
    t[1].push_back(ss / n);
    t[2].push_back(sb / n);
    r[0].push_back(sa / sb);
    r[1].push_back(ss / sb);
    float movedA = 0, movedS = 0, apart = 0;
    for (size_t k = 0; k < a->cargo.size(); ++k) {
      const glm::vec3 pa = a->placeOnBed(k), ps = s->placeOnBed(k);
      if (!onBed(pa) || !onBed(ps)) continue;
      const float ms = glm::length(ps - startS[k]);
      movedA = std::max(movedA, glm::length(pa - startA[k]));
      movedS = std::max(movedS, ms);
      apart = std::max(apart, glm::length(pa - ps) - ms);
    }
    out.ours = {0, 0, a->loadsOnBed(), a->distance(), a->ridingShare(), movedA};
    out.solved = {0, 0, s->loadsOnBed(), s->distance(), 0, movedS};
    out.plain = {0, 1, b->loadsOnBed(), b->distance()};
    out.apart = std::max(out.apart, apart);
    if (out.failure.empty())
      out.failure = mismatch(loads, course, out.ours, out.solved, out.plain, apart);
  }
  out.ours.perStep = median(t[0]);
  out.solved.perStep = median(t[1]);
  out.plain.perStep = median(t[2]);
  out.ours.ratio = median(r[0]);
  out.solved.ratio = median(r[1]);
  out.oursPerStep = out.ours.perStep;
  out.plainPerStep = out.plain.perStep;
  out.ratio = out.ours.ratio;
  out.oursOnBed = out.ours.onBed;
  out.plainOnBed = out.plain.onBed;
  out.oursDistance = out.ours.distance;
  out.plainDistance = out.plain.distance;
  return out;
}

// One world alone, for instruction counts: warm-up, then the timed steps; false (with the
// reason printed) if its loads did not all stay on the bed.
template <class Level>
bool runAlone(Level& level, int loads, const char* name, int steps = kTimedSteps) {
  double seconds = 0;
  for (int i = 0; i < kWarmSteps; ++i) level.step();
  timedSteps(level, steps, seconds);
  std::printf("%s, %d loads: %.1f us per step, %d on the bed, %.1f m driven\n", name, loads,
              seconds / steps * 1e6, level.loadsOnBed(), level.distance());
  return level.loadsOnBed() == loads;
}

}  // namespace bench
