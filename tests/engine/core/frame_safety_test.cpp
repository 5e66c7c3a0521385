// What a callback may do to the lists the frame is walking: create the first system of its
// kind from inside a contact callback, destroy more from an onDestroy, throw something that
// is not an exception. None of it may reach freed memory or leave the frame.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animation_player.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigid_body.h"
#include "support/harness.h"

namespace {

// A trigger that, on the first thing entering it, switches on an object it was given.
class SwitchOnEnter : public zep::Behaviour {
  ZEP_COMPONENT(SwitchOnEnter)
 public:
  zep::Ref<zep::SceneObject> target;
  int enters = 0;
  void onTriggerEnter(zep::Collider&) override {
    if (enters++ == 0) target->setActive(true);
  }
};
ZEP_REGISTER(SwitchOnEnter, "SwitchOnEnterTest") {}

// Systems of their own, so that the contact callback makes enough new ones for the list of
// systems to grow past its capacity, whatever the engine had made before.
template <int N>
struct LateSystem : zep::System {
  explicit LateSystem(zep::World&) {}
  int steps = 0;
  void fixedStep(float) override { ++steps; }
};
template <int... N>
void makeLateSystems(zep::World& w, std::integer_sequence<int, N...>) {
  (w.system<LateSystem<N>>(), ...);
}

class MakeSystemsOnEnable : public zep::Behaviour {
  ZEP_COMPONENT(MakeSystemsOnEnable)
 public:
  void onEnable() override { makeLateSystems(world(), std::make_integer_sequence<int, 16>{}); }
};
ZEP_REGISTER(MakeSystemsOnEnable, "MakeSystemsOnEnableTest") {}

TEST(FrameSafety, AContactCallbackMayCreateSystemsWhileTheFrameWalksThem) {
  zep::test::Harness h;
  h.dt = 0.02f;
  zep::App& app = h.app();
  auto& ground = app.createObject("Ground");
  ground.transform().setPosition({0, -0.5f, 0});
  ground.addComponent<zep::BoxCollider>().size = {20, 1, 20};
  auto& gate = app.createObject("Gate");
  gate.transform().setPosition({0, 0.5f, 0});
  auto& trigger = gate.addComponent<zep::BoxCollider>();
  trigger.size = {4, 1, 4};
  trigger.isTrigger = true;
  auto& crate = app.createObject("Crate");
  crate.transform().setPosition({0, 3, 0});
  crate.addComponent<zep::BoxCollider>();
  crate.addComponent<zep::RigidBody>();
  // The scene's first animation player, and more first-time systems, wait switched off.
  auto& barrier = app.createObject("Barrier");
  barrier.setActive(false);
  auto& player = barrier.addComponent<zep::AnimationPlayer>();
  zep::AnimationClip lift;
  lift.name = "lift";
  lift.positionKeys = {{0, {0, 0, 0}}, {1, {0, 2, 0}}};
  player.addClip(lift);
  barrier.addComponent<MakeSystemsOnEnable>();
  gate.addComponent<SwitchOnEnter>().target = &barrier;
  ASSERT_EQ(app.findSystem<zep::AnimationSystem>(), nullptr);

  h.frame(60);  // the crate falls into the gate during a fixed step

  ASSERT_EQ(gate.getComponent<SwitchOnEnter>()->enters, 1);
  ASSERT_NE(app.findSystem<zep::AnimationSystem>(), nullptr);
  EXPECT_EQ(app.findSystem<zep::AnimationSystem>()->playerCount(), 1u);
  // Made inside a walk over the systems: they take part from the next walk on.
  EXPECT_GT(app.findSystem<LateSystem<15>>()->steps, 0);
  player.play("lift");
  h.frame(10);
  EXPECT_GT(barrier.transform().localPosition().y, 0.1f);
}

// On destroy, destroys the objects (or components) it names: end-of-frame destroys that
// add more while their list is being walked.
class DestroyOthers : public zep::Behaviour {
  ZEP_COMPONENT(DestroyOthers)
 public:
  std::vector<zep::Ref<zep::SceneObject>> objects;
  std::vector<zep::Ref<zep::Component>> components;
  static inline int destroyed = 0;
  void onDestroy() override {
    ++destroyed;
    for (auto& o : objects)
      if (auto* p = o.tryGet()) world().destroy(*p);
    for (auto& c : components)
      if (auto* p = c.tryGet()) world().destroy(*p);
  }
};
ZEP_REGISTER(DestroyOthers, "DestroyOthersTest") {}

TEST(FrameSafety, AnOnDestroyMayDestroyMoreInTheSameEndOfFrame) {
  zep::test::Harness h;
  zep::App& app = h.app();
  DestroyOthers::destroyed = 0;
  // A chain of 40 objects, each destroying the next (far more than the list had room for),
  // and a chain of components on one object doing the same.
  std::vector<zep::SceneObject*> chain;
  for (int i = 0; i < 40; ++i) chain.push_back(&app.createObject("Link" + std::to_string(i)));
  for (int i = 0; i + 1 < 40; ++i)
    chain[i]->addComponent<DestroyOthers>().objects.push_back(chain[i + 1]);
  auto& holder = app.createObject("Holder");
  std::vector<DestroyOthers*> parts;
  for (int i = 0; i < 40; ++i) parts.push_back(&holder.addComponent<DestroyOthers>());
  for (int i = 0; i + 1 < 40; ++i) parts[i]->components.push_back(parts[i + 1]);
  h.frame();

  app.destroy(*chain[0]);
  app.destroy(*parts[0]);
  h.frame();

  EXPECT_EQ(app.findPath("Link39"), nullptr);
  EXPECT_EQ(app.roots().size(), 1u);
  EXPECT_TRUE(holder.components().empty());
  EXPECT_EQ(DestroyOthers::destroyed, 39 + 40);
}

// Throws what the game's code might: a std::exception, or anything else.
class Thrower : public zep::Behaviour {
  ZEP_COMPONENT(Thrower)
 public:
  int what = 0;  // 0: an int, 1: a string, 2: a std::runtime_error
  int updates = 0, routineRuns = 0;
  void update() override {
    ++updates;
    raise();
  }
  void start() override { startRoutine(loop()); }
  zep::Routine loop() {
    ++routineRuns;
    co_await zep::NextFrame{};
    raise();
  }

 private:
  void raise() {
    if (what == 0) throw 42;
    if (what == 1) throw std::string("text");
    throw std::runtime_error("broken");
  }
};
ZEP_REGISTER(Thrower, "ThrowerTest") {}

class Counter : public zep::Behaviour {
  ZEP_COMPONENT(Counter)
 public:
  int updates = 0;
  void update() override { ++updates; }
};
ZEP_REGISTER(Counter, "CounterTest") {}

TEST(FrameSafety, AnythingAComponentThrowsStaysInTheFrameAndIsLogged) {
  zep::test::Harness h;
  zep::App& app = h.app();
  auto& o = app.createObject("Thrown");
  auto& byInt = o.addComponent<Thrower>();
  auto& byString = o.addComponent<Thrower>();
  byString.what = 1;
  auto& byError = o.addComponent<Thrower>();
  byError.what = 2;
  auto& after = o.addComponent<Counter>();

  h.frame(5);

  EXPECT_EQ(byInt.updates, 5);
  EXPECT_EQ(byString.updates, 5);
  EXPECT_EQ(after.updates, 5) << "the components after the throwers are still called";
  // Something that is not an exception has no message: once per component, whatever the
  // callback (update and the routine alike).
  EXPECT_EQ(h.log().count("something that is not an exception was thrown"), 2u);
  EXPECT_EQ(h.log().count("ThrowerTest on 'Thrown' in update: broken"), 5u);
  EXPECT_EQ(h.log().count("in a routine: broken"), 1u);
}

}  // namespace
