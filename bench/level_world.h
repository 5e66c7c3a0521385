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

inline glm::vec3 staticBoxAt(int i) {
  return {i % 2 ? 7.0f : -7.0f, 1.0f, -20.0f + 6.0f * float(i / 2)};
}
const glm::vec3 kStaticBoxSize{1.5f, 2.0f, 1.5f};
inline glm::vec3 triggerAt(int i) { return {0, 2.0f, 15.0f + 25.0f * float(i)}; }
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

// The driver: engine torque per driven wheel to hold the speed, and a steering angle in
// degrees (positive towards +x) that keeps the truck on the road's centre line x = 0.
inline float driveTorque(float speed) {
  return std::clamp(6000.0f * (kTargetSpeed - speed) + 1600.0f, 0.0f, 5000.0f);
}
inline float steerDegrees(float x, float headingX) {
  return std::clamp(-4.0f * x - 60.0f * headingX, -15.0f, 15.0f);
}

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
  void fixedUpdate() override {
    const zep::Transform& t = body->transform();
    const float v = glm::dot(body->velocity(), t.forward());
    wheels[0]->steerAngle = wheels[1]->steerAngle = steerDegrees(t.position().x, t.forward().x);
    wheels[2]->motorTorque = wheels[3]->motorTorque = driveTorque(v);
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
    return w;
  }

  explicit OurLevel(int loads = kLevelLoads) {
    input.deltaTime = kStep;
    box("Terrain", {0, -0.5f, 900}, {400, 1, 2000});
    for (int i = 0; i < 60; ++i) box("Post", staticBoxAt(i), kStaticBoxSize);
    for (int i = 0; i < 6; ++i)
      box("Gate", triggerAt(i), kTriggerSize, true).object().addComponent<TriggerWatch>();

    auto& t = box("Truck", kTruckAt, kTruckSize).object();
    truck = &t.addComponent<zep::RigidBody>();
    truck->mass = kTruckMass;
    zep::WheelContact* w[4];
    for (int i = 0; i < 4; ++i) w[i] = &wheel(t, kTruckWheels[i], kTruckSpring, kTruckDamper);
    auto& hold = t.addComponent<SpeedHold>();
    hold.body = truck;
    std::copy(w, w + 4, hold.wheels);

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
  void step() { app.frame(input); }
  int loadsOnBed() const {
    int n = 0;
    for (const zep::RigidBody* c : cargo)
      n += onBed(trailer->transform().inverseTransformPoint(c->transform().position()));
    return n;
  }
  float distance() const { return truck->transform().position().z - kTruckAt.z; }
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

  btBoxShape* boxShape(glm::vec3 size) {
    shapes.push_back(std::make_unique<btBoxShape>(bt(size * 0.5f)));
    return static_cast<btBoxShape*>(shapes.back().get());
  }
  btRigidBody* body(glm::vec3 at, glm::vec3 size, float mass) {
    btBoxShape* s = boxShape(size);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) s->calculateLocalInertia(mass, inertia);
    btTransform t;
    t.setIdentity();
    t.setOrigin(bt(at));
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
      // Bullet's spring and damper are per kilogram of chassis.
      w.m_suspensionStiffness = spring * n / mass;
      w.m_wheelsDampingCompression = w.m_wheelsDampingRelaxation = damper * n / mass;
      w.m_maxSuspensionForce = 1e6f;
    }
    return v;
  }

  explicit PlainLevel(int loads = kLevelLoads) {
    world.getSolverInfo().m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS |
                                          SOLVER_ENABLE_FRICTION_DIRECTION_CACHING |
                                          SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION;
    body({0, -0.5f, 900}, {400, 1, 2000}, 0);
    for (int i = 0; i < 60; ++i) body(staticBoxAt(i), kStaticBoxSize, 0);
    for (int i = 0; i < 6; ++i) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(boxShape(kTriggerSize));
      btTransform t;
      t.setIdentity();
      t.setOrigin(bt(triggerAt(i)));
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
    const btTransform& t = truckBody->getWorldTransform();
    const btVector3 forward = t.getBasis().getColumn(2);
    const float steer =
        steerDegrees(float(t.getOrigin().x()), float(forward.x())) * SIMD_RADS_PER_DEG;
    for (int i = 0; i < 2; ++i) truck->setSteeringValue(steer, i);
    for (int i = 2; i < 4; ++i) truck->applyEngineForce(driveTorque(v) / kWheelRadius, i);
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
    return float(truckBody->getWorldTransform().getOrigin().z()) - kTruckAt.z;
  }
};

inline bool sameDistance(float a, float b) {
  return std::abs(a - b) <= 0.02f * std::max(std::abs(a), std::abs(b));
}

// How the two worlds ended: every load still on the bed in both, and the trucks within 2 %
// of each other's distance. Empty when they match, else what differs.
inline std::string mismatch(int loads, int oursOnBed, float oursDistance, int plainOnBed,
                            float plainDistance) {
  std::string why;
  if (oursOnBed != loads || plainOnBed != loads)
    why += "loads on the bed: ours " + std::to_string(oursOnBed) + ", plain Bullet " +
           std::to_string(plainOnBed) + " of " + std::to_string(loads) + "; ";
  if (!sameDistance(oursDistance, plainDistance))
    why += "distance driven: ours " + std::to_string(oursDistance) + " m, plain Bullet " +
           std::to_string(plainDistance) + " m";
  return why;
}

// --- the runs --------------------------------------------------------------------------------

constexpr int kWarmSteps = 300;    // up to speed, loads settled
constexpr int kTimedSteps = 1500;  // 30 s, 240 m of road
constexpr int kTurn = 50;          // steps each world takes in turn

struct Comparison {
  double oursPerStep = 0, plainPerStep = 0, ratio = 0;  // medians over the runs, CPU s
  int oursOnBed = 0, plainOnBed = 0;                    // of the last run
  float oursDistance = 0, plainDistance = 0;
  std::string failure;  // empty when both worlds ended alike in every run
};

// Steps kept out of line so that an instruction profile can count them alone
// (valgrind --tool=callgrind --toggle-collect='*timedSteps*').
template <class Level>
[[gnu::noinline]] void timedSteps(Level& level, int steps, double& seconds) {
  const double t0 = threadSeconds();
  for (int i = 0; i < steps; ++i) level.step();
  seconds += threadSeconds() - t0;
}

// Both worlds built side by side and stepped in turns of kTurn steps, so that a machine
// whose load changes during a run weighs on both alike. Each run checks the end states.
inline Comparison compare(int loads, int runs) {
  Comparison out;
  std::vector<double> ours, plain, ratios;
  for (int run = 0; run < runs; ++run) {
    auto a = std::make_unique<OurLevel>(loads);
    auto b = std::make_unique<PlainLevel>(loads);
    for (int i = 0; i < kWarmSteps; ++i) {
      a->step();
      b->step();
    }
    double sa = 0, sb = 0;
    for (int chunk = 0; chunk < kTimedSteps / kTurn; ++chunk) {
      timedSteps(*a, kTurn, sa);
      timedSteps(*b, kTurn, sb);
    }
    ours.push_back(sa / kTimedSteps);
    plain.push_back(sb / kTimedSteps);
    ratios.push_back(sa / sb);
    out.oursOnBed = a->loadsOnBed();
    out.plainOnBed = b->loadsOnBed();
    out.oursDistance = a->distance();
    out.plainDistance = b->distance();
    if (out.failure.empty())
      out.failure =
          mismatch(loads, out.oursOnBed, out.oursDistance, out.plainOnBed, out.plainDistance);
  }
  out.oursPerStep = median(ours);
  out.plainPerStep = median(plain);
  out.ratio = median(ratios);
  return out;
}

// One world alone, for instruction counts: warm-up, then the timed steps; false (with the
// reason printed) if its loads did not all stay on the bed.
template <class Level>
bool runAlone(int loads, const char* name) {
  Level level(loads);
  double seconds = 0;
  for (int i = 0; i < kWarmSteps; ++i) level.step();
  timedSteps(level, kTimedSteps, seconds);
  std::printf("%s, %d loads: %.1f us per step, %d on the bed, %.1f m driven\n", name, loads,
              seconds / kTimedSteps * 1e6, level.loadsOnBed(), level.distance());
  return level.loadsOnBed() == loads;
}

}  // namespace bench
