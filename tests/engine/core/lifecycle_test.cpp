// The frame order and lifecycle every component relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/harness.h"

namespace {

// Recorder callbacks append strings to the vector behind journal, and the order tests compare the
// result with the exact sequence expected from the frames they drive. The fixture points journal
// at its own log for the length of a test. A test builds objects through the harness's App, clears
// the log to isolate one step, then advances with h.frame(), so callbacks that run inside
// addComponent or setActive can be told apart from those the frame runs.
std::vector<std::string>* journal = nullptr;

void note(const zep::Component& c, const char* what) {
  // Joins the object's name and the callback with a dot, so object "A" waking gives "A.awake".
  // With journal null the call does nothing.
  if (journal) journal->push_back(c.object().name() + "." + what);
}

class Recorder : public zep::Behaviour {
  ZEP_COMPONENT(Recorder)
 public:
  void awake() override { note(*this, "awake"); }
  void onEnable() override { note(*this, "onEnable"); }
  void start() override { note(*this, "start"); }
  void fixedUpdate() override { note(*this, "fixedUpdate"); }
  void update() override { note(*this, "update"); }
  void lateUpdate() override { note(*this, "lateUpdate"); }
  void onGui(zep::Gui& gui) override {
    // GUI callbacks also come for other event types; noting Repaint alone keeps the expected lists
    // at one onGui entry per frame.
    if (gui.eventType() == zep::GuiEventType::Repaint) note(*this, "onGui");
  }
  void onDisable() override { note(*this, "onDisable"); }
  void onDestroy() override { note(*this, "onDestroy"); }
};
ZEP_REGISTER(Recorder, "TestRecorder") {}

// Activates another object from its update.
class Activator : public zep::Behaviour {
  ZEP_COMPONENT(Activator)
 public:
  zep::Ref<zep::SceneObject> target;
  void update() override {
    // The check makes this fire once per activation of the target. The note goes first because
    // setActive wakes the target inside the call, which puts "A.activates" ahead of "B.awake".
    if (!target->activeSelf()) {
      note(*this, "activates");
      target->setActive(true);
    }
  }
};
ZEP_REGISTER(Activator, "TestActivator") { f.field("target", &Activator::target); }

// Only an update: never on the other lists.
class UpdateOnly : public zep::Behaviour {
  ZEP_COMPONENT(UpdateOnly)
 public:
  int updates = 0;
  // Overriding another callback here would change staticType().callbacks and break the test that
  // expects exactly kUpdate.
  void update() override { ++updates; }
};
ZEP_REGISTER(UpdateOnly, "TestUpdateOnly") {}

class LifecycleTest : public ::testing::Test {
 protected:
  // The journal without fixed steps, whose count depends on the frame time.
  std::vector<std::string> frameLog() const {
    std::vector<std::string> v;
    // The match is case-sensitive, so "C.fixedUpdate" is dropped while "C.update" and
    // "C.lateUpdate" stay.
    for (const auto& s : log)
      if (s.find("fixedUpdate") == std::string::npos) v.push_back(s);
    return v;
  }
  void SetUp() override { journal = &log; }
  // Runs before the members are destroyed, so a callback fired while h goes away finds no journal
  // to write to.
  void TearDown() override { journal = nullptr; }
  std::vector<std::string> log;
  zep::test::Harness h;
};

TEST_F(LifecycleTest, FirstFramesRunInTheDocumentedOrder) {
  // One frame is as long as one fixed step here, so the second frame owes exactly one step and the
  // whole log can be compared.
  h.dt = 0.02f;
  h.app().createObject("A").addComponent<Recorder>();
  // Both entries are there before any frame has run: adding a component to an active object wakes
  // and enables it within addComponent.
  EXPECT_EQ(log, (std::vector<std::string>{"A.awake", "A.onEnable"}));
  log.clear();
  h.frame();  // time 0: no fixed step yet
  EXPECT_EQ(log, (std::vector<std::string>{"A.start", "A.update", "A.lateUpdate", "A.onGui"}));
  log.clear();
  h.frame();  // time 0.02: one fixed step before update
  EXPECT_EQ(log,
            (std::vector<std::string>{"A.fixedUpdate", "A.update", "A.lateUpdate", "A.onGui"}));
}

TEST_F(LifecycleTest, BehaviourActivatedDuringUpdateStartsBeforeItsOwnFirstUpdateNextFrame) {
  auto& b = h.app().createObject("B");
  b.setActive(false);
  b.addComponent<Recorder>();  // dormant: an inactive object's components do not wake
  auto& a = h.app().createObject("A");
  a.addComponent<Activator>().target = &b;
  log.clear();
  h.frame();
  // B wakes and enables at once, but neither starts nor updates in the middle of the frame.
  EXPECT_EQ(log, (std::vector<std::string>{"A.activates", "B.awake", "B.onEnable"}));
  log.clear();
  // A finds B active now and notes nothing. The harness's default frame is 1/60 s, so this second
  // frame stands at about 0.017 s, short of the 0.02 s fixed step, and no fixedUpdate appears.
  h.frame();
  EXPECT_EQ(log, (std::vector<std::string>{"B.start", "B.update", "B.lateUpdate", "B.onGui"}));
}

TEST_F(LifecycleTest, BehaviourActivatedInAFrameThatLoadsASceneStartsBeforeTheSceneGoes) {
  h.app().registerScene("first", [](zep::App& app) {
    auto& b = app.createObject("B");
    b.setActive(false);
    b.addComponent<Recorder>();
    app.createObject("A").addComponent<Activator>().target = &b;
  });
  h.app().registerScene("second", [](zep::App&) {});
  ASSERT_TRUE(h.app().loadSceneNow("first"));
  // Only queues the change, so the frame below still runs the first scene before leaving it.
  h.app().loadScene("second");
  h.frame();  // A's first update switches B on; the frame's end leaves the scene
  // B gets its start although it was enabled mid-frame, but no update, since the scene is gone
  // before the next frame. A carries no Recorder, so its own teardown leaves no entry.
  EXPECT_EQ(log, (std::vector<std::string>{"A.activates", "B.awake", "B.onEnable", "B.start",
                                           "B.onDisable", "B.onDestroy"}));
  EXPECT_EQ(h.app().sceneName(), "second");
}

TEST_F(LifecycleTest, DisableDeactivateAndDestroy) {
  auto& parent = h.app().createObject("P");
  auto& child = h.app().createObject("C", &parent);
  auto& rec = child.addComponent<Recorder>();
  h.frame();
  log.clear();

  rec.setEnabled(false);
  rec.setEnabled(true);  // re-enabled: no second awake or start
  // Disables C through its parent without touching C's own flag: onDisable is logged, yet
  // activeSelf stays true.
  parent.setActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  // A frame with P inactive adds nothing to the log; the next entry is the onEnable from
  // reactivating P.
  h.frame();
  parent.setActive(true);
  h.frame();
  // The third frame stands at about 0.033 s, past the first fixed step, so the comparison goes
  // through frameLog.
  EXPECT_EQ(frameLog(),
            (std::vector<std::string>{"C.onDisable", "C.onEnable", "C.onDisable", "C.onEnable",
                                      "C.update", "C.lateUpdate", "C.onGui"}));
  log.clear();

  zep::Ref<zep::SceneObject> ref(&child);
  h.app().destroy(parent);
  EXPECT_TRUE(ref.present()) << "destruction waits for the end of the frame";
  // The doomed child still gets its full frame; onDisable and onDestroy follow after the GUI pass.
  h.frame();
  EXPECT_EQ(frameLog(), (std::vector<std::string>{"C.update", "C.lateUpdate", "C.onGui",
                                                  "C.onDisable", "C.onDestroy"}));
  EXPECT_FALSE(ref.present());
  // Once the object is destroyed, present() turns false and dereferencing throws instead of
  // returning a dangling pointer.
  EXPECT_THROW(ref->name(), zep::MissingReference);
  EXPECT_EQ(h.app().findPath("P"), nullptr);
}

TEST_F(LifecycleTest, ComponentLookupIsStableAndWalksChildrenAndParents) {
  auto& root = h.app().createObject("Root");
  auto& mid = h.app().createObject("Mid", &root);
  auto& leaf = h.app().createObject("Leaf", &mid);
  auto& first = mid.addComponent<UpdateOnly>();
  // A second component of the same type on Mid, so the lookups below must settle on the one added
  // first.
  mid.addComponent<UpdateOnly>();
  auto& onLeaf = leaf.addComponent<Recorder>();
  EXPECT_EQ(root.getComponentInChildren<UpdateOnly>(), &first);
  EXPECT_EQ(leaf.getComponentInParent<UpdateOnly>(), &first);
  EXPECT_EQ(root.getComponentInChildren<Recorder>(), &onLeaf);
  std::vector<UpdateOnly*> all;
  root.getComponentsInChildren(all);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], &first);
  // Lookup by string uses the name given to ZEP_REGISTER, not the C++ class name.
  EXPECT_EQ(mid.getComponent("TestUpdateOnly"), &first);
  EXPECT_EQ(h.app().findPath("Root/Mid/Leaf"), &leaf);
  EXPECT_EQ(h.app().find("Leaf"), &leaf);
  // Leaf keeps its own active flag but is inactive through Mid, which is enough to hide it from
  // find and from the default child lookup; passing true includes inactive objects.
  mid.setActive(false);
  EXPECT_EQ(h.app().find("Leaf"), nullptr) << "find sees active objects only";
  EXPECT_EQ(root.getComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root.getComponentInChildren<Recorder>(true), &onLeaf);
}

TEST_F(LifecycleTest, InstantiateClonesComponentsAndRedirectsInnerReferences) {
  auto templ = zep::SceneObject::createDetached(h.app(), "Truck");
  auto& cab = h.app().createObject("ignored");  // outside reference target
  auto wheel = zep::SceneObject::createDetached(h.app(), "Wheel");
  wheel->setParent(templ.get(), false);
  auto& act = templ->addComponent<Activator>();
  act.target = wheel.get();
  auto& outside = templ->addComponent<Activator>();
  outside.target = &cab;
  EXPECT_TRUE(log.empty()) << "a detached template runs no callbacks";

  // A reference to an object inside the template is mapped to its copy, while one pointing outside
  // is kept: acts[0] ends at the clone's own Wheel and acts[1] still at cab. The components keep
  // the order they were added in, which the indices rely on.
  auto& clone = h.app().instantiate(*templ);
  std::vector<Activator*> acts;
  clone.getComponents(acts);
  ASSERT_EQ(acts.size(), 2u);
  EXPECT_EQ(acts[0]->target.get(), clone.findChild("Wheel"));
  EXPECT_NE(acts[0]->target.get(), wheel.get());
  EXPECT_EQ(acts[1]->target.get(), &cab);
  EXPECT_EQ(clone.name(), "Truck");
}

TEST_F(LifecycleTest, OnlyOverriddenCallbacksAreListed) {
  EXPECT_EQ(UpdateOnly::staticType().callbacks, zep::kUpdate);
  auto& u = h.app().createObject("U").addComponent<UpdateOnly>();
  h.frame(3);
  // The frame in which the component starts also updates it, so three frames give three updates.
  EXPECT_EQ(u.updates, 3);
}

}  // namespace
