// Physics step of a level-like world, through our layer and on plain Bullet.
//
// The world: flat terrain, 60 static boxes along a road, 6 trigger volumes across it, a
// 6 t truck on four wheels pulling a 2 t trailer (two wheels, ball-jointed hitch) with 15
// loose 80 kg boxes on its bed, held at 8 m/s by a speed controller.
//   - ours:  App frames of one 0.02 s fixed step each, wheel contacts, a Joint, the trigger
//            volumes and the cargo with contact listeners as the game has them;
//   - plain: one btDiscreteDynamicsWorld with Bullet's defaults, btRaycastVehicle for the
//            truck and the trailer, a btPoint2PointConstraint hitch, triggers as
//            no-response objects whose overlaps are read from the manifolds.
// Each run first drives up to speed, then times 1,500 steps (30 s, 240 m of road). The
// counters report how far the cargo crept on the bed while timed, and the last speed. A
// third run steps both worlds in turns and reports the ratio of their costs.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/physics/collision.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_contact.h"

namespace {

// --- the world, shared by both set-ups ---------------------------------------------------

constexpr float kStep = 0.02f;
constexpr int kWarmSteps = 300;
constexpr int kTimedSteps = 1500;
constexpr float kTargetSpeed = 8.0f;

constexpr float kTruckMass = 6000, kTrailerMass = 2000, kCargoMass = 80;
const glm::vec3 kTruckAt{0, 1.3f, 0}, kTruckSize{2.4f, 1.0f, 6.0f};
const glm::vec3 kTrailerAt{0, 1.1f, -8.2f}, kTrailerSize{2.4f, 0.3f, 7.0f};
const glm::vec3 kHitch{0, 1.1f, -4.0f};  // world point where the drawbar meets the truck
constexpr float kWheelRadius = 0.5f, kTravel = 0.3f, kWheelTop = -0.3f;
const glm::vec3 kTruckWheels[4] = {
    {-1.1f, kWheelTop, 2}, {1.1f, kWheelTop, 2}, {-1.1f, kWheelTop, -2}, {1.1f, kWheelTop, -2}};
const glm::vec3 kTrailerWheels[2] = {{-1.1f, 0.1f - 0.3f, -2.3f}, {1.1f, 0.1f - 0.3f, -2.3f}};
constexpr float kTruckSpring = 150000, kTruckDamper = 15000;  // per wheel, N/m and N*s/m
constexpr float kTrailerSpring = 80000, kTrailerDamper = 8000;
const glm::vec3 kCargoSize{0.7f, 0.7f, 0.7f};

glm::vec3 staticBoxAt(int i) { return {i % 2 ? 7.0f : -7.0f, 1.0f, -20.0f + 6.0f * float(i / 2)}; }
const glm::vec3 kStaticBoxSize{1.5f, 2.0f, 1.5f};
glm::vec3 triggerAt(int i) { return {0, 2.0f, 15.0f + 25.0f * float(i)}; }
const glm::vec3 kTriggerSize{12, 4, 6};
glm::vec3 cargoAt(int i) {
  const float bedTop = kTrailerAt.y + kTrailerSize.y / 2;
  return {-0.8f + 0.8f * float(i % 3), bedTop + kCargoSize.y / 2 + 0.01f,
          kTrailerAt.z - 2.8f + 1.2f * float(i / 3)};
}

// The driver: engine torque per driven wheel to hold the speed, and a steering angle in
// degrees (positive towards +x) that keeps the truck on the road's centre line x = 0.
float driveTorque(float speed) {
  return std::clamp(6000.0f * (kTargetSpeed - speed) + 1600.0f, 0.0f, 5000.0f);
}
float steerDegrees(float x, float headingX) {
  return std::clamp(-4.0f * x - 60.0f * headingX, -15.0f, 15.0f);
}

double g_oursPerStep = 0, g_plainPerStep = 0;
double g_ratioSideBySide = 0;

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

  OurLevel() {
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

    for (int i = 0; i < 15; ++i) {
      auto& c = box("yuk" + std::to_string(i + 1), cargoAt(i), kCargoSize).object();
      c.addComponent<zep::RigidBody>().mass = kCargoMass;
      c.addComponent<CrashWatch>();
      cargo.push_back(c.getComponent<zep::RigidBody>());
    }
  }
  void step() { app.frame(input); }
  glm::vec3 onBed(int i) const {
    return trailer->transform().inverseTransformPoint(cargo[i]->transform().position());
  }
  float speed() const { return truck->speed(); }
};

// --- plain Bullet ------------------------------------------------------------------------------

btVector3 bt(glm::vec3 v) { return {v.x, v.y, v.z}; }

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
    world.addRigidBody(bodies.back().get());
    return bodies.back().get();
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

  PlainLevel() {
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
    for (int i = 0; i < 15; ++i) cargo.push_back(body(cargoAt(i), kCargoSize, kCargoMass));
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
  glm::vec3 onBed(int i) const {
    const btVector3 p =
        trailerBody->getWorldTransform().inverse() * cargo[i]->getWorldTransform().getOrigin();
    return {float(p.x()), float(p.y()), float(p.z())};
  }
  float speed() const { return float(truckBody->getLinearVelocity().length()); }
};

// --- the runs --------------------------------------------------------------------------------

// CPU time of this thread: the two set-ups are compared on a machine that may be busy.
double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

template <class Level>
void run(benchmark::State& state, double& perStep) {
  double seconds = 0;
  long steps = 0;
  float creep = 0, lastSpeed = 0;
  int lost = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto level = std::make_unique<Level>();
    for (int i = 0; i < kWarmSteps; ++i) level->step();
    glm::vec3 start[15];
    for (int i = 0; i < 15; ++i) start[i] = level->onBed(i);
    state.ResumeTiming();
    const double t0 = threadSeconds();
    for (int i = 0; i < kTimedSteps; ++i) level->step();
    seconds += threadSeconds() - t0;
    steps += kTimedSteps;
    state.PauseTiming();
    for (int i = 0; i < 15; ++i) {
      const glm::vec3 p = level->onBed(i);
      creep = std::max(creep, glm::length(glm::vec2(p.x - start[i].x, p.z - start[i].z)));
      lost += p.y < 0;
    }
    lastSpeed = level->speed();
    level.reset();
    state.ResumeTiming();
  }
  perStep = seconds / double(steps);
  state.counters["us_per_step_cpu"] = perStep * 1e6;
  state.counters["cargo_creep_m"] = creep;
  state.counters["cargo_off_bed"] = lost;
  state.counters["speed_mps"] = lastSpeed;
}

void BM_LevelStepOurLayer(benchmark::State& state) { run<OurLevel>(state, g_oursPerStep); }
void BM_LevelStepPlainBullet(benchmark::State& state) { run<PlainLevel>(state, g_plainPerStep); }
BENCHMARK(BM_LevelStepOurLayer)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LevelStepPlainBullet)->Unit(benchmark::kMillisecond)->Iterations(5);

// Both worlds side by side, stepped in turns of 50 steps, so that a machine whose load
// changes during the run weighs on both alike; its counter is the ratio of their costs.
void BM_LevelStepSideBySide(benchmark::State& state) {
  double ours = 0, plain = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto a = std::make_unique<OurLevel>();
    auto b = std::make_unique<PlainLevel>();
    for (int i = 0; i < kWarmSteps; ++i) {
      a->step();
      b->step();
    }
    state.ResumeTiming();
    for (int chunk = 0; chunk < kTimedSteps / 50; ++chunk) {
      double t0 = threadSeconds();
      for (int i = 0; i < 50; ++i) a->step();
      const double t1 = threadSeconds();
      for (int i = 0; i < 50; ++i) b->step();
      ours += t1 - t0;
      plain += threadSeconds() - t1;
    }
    state.PauseTiming();
    a.reset();
    b.reset();
    state.ResumeTiming();
  }
  g_ratioSideBySide = ours / plain;
  state.counters["ours_us_per_step_cpu"] = ours / double(state.iterations() * kTimedSteps) * 1e6;
  state.counters["plain_us_per_step_cpu"] = plain / double(state.iterations() * kTimedSteps) * 1e6;
  state.counters["ratio"] = g_ratioSideBySide;
}
BENCHMARK(BM_LevelStepSideBySide)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_oursPerStep > 0 && g_plainPerStep > 0)
    std::printf("step cost: our layer %.1f us, plain Bullet %.1f us, ratio %.2f\n",
                g_oursPerStep * 1e6, g_plainPerStep * 1e6, g_oursPerStep / g_plainPerStep);
  if (g_ratioSideBySide > 0) std::printf("side by side: ratio %.2f\n", g_ratioSideBySide);
  return 0;
}
