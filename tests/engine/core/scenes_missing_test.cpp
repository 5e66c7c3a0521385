// Scene loads replace the objects while game statics survive; a missing reference stops
// one callback at that step and not the next one.
#include <gtest/gtest.h>

#include "support/harness.h"

namespace {

// Two probe components show what scene changes and empty references do to running code. Visitor's
// start bumps a static registered with ZEP_STATIC, so the value counts started Visitors across
// scene loads and returns to 7 when a new App is built. Careless counts before and after a
// dereference, which shows where an exception cut its update short.
struct Progress {
  static int visits;
};
int Progress::visits = 7;
ZEP_STATIC(Progress, visits);

class Visitor : public zep::Behaviour {
  ZEP_COMPONENT(Visitor)
 public:
  void start() override { ++Progress::visits; }
};
ZEP_REGISTER(Visitor, "TestVisitor") {}

class Careless : public zep::Behaviour {
  ZEP_COMPONENT(Careless)
 public:
  zep::Ref<zep::SceneObject> target;
  int before = 0, after = 0;
  void update() override {
    ++before;
    target->setActive(false);  // stops here when the reference is empty
    ++after;
  }
};
ZEP_REGISTER(Careless, "TestCareless") {}

TEST(Scenes, LoadIsDeferredLastRequestWinsAndStaticsSurvive) {
  zep::test::Harness h;
  EXPECT_EQ(Progress::visits, 7) << "a new App resets the statics it registered";
  for (const char* name : {"one", "two", "three"})
    h.app().registerScene(name, [name](zep::App& app) {
      app.createObject(std::string("in_") + name).addComponent<Visitor>();
    });
  ASSERT_TRUE(h.app().loadSceneNow("one"));
  // The load itself creates the object, but its start waits for this frame, which takes visits
  // from 7 to 8.
  h.frame();
  EXPECT_EQ(Progress::visits, 8);
  h.app().loadScene("two");
  // Replaces the pending request for "two", which is never loaded: visits later rises by one, to
  // 9, and scenesLoaded lists only "one" and "three".
  h.app().loadScene("three");
  EXPECT_NE(h.app().findPath("in_one"), nullptr) << "nothing changes before the frame ends";
  h.frame();
  EXPECT_EQ(h.app().sceneName(), "three");
  EXPECT_EQ(h.app().findPath("in_one"), nullptr);
  EXPECT_NE(h.app().findPath("in_three"), nullptr);
  h.frame();
  EXPECT_EQ(Progress::visits, 9);
  EXPECT_EQ(h.app().scenesLoaded(), (std::vector<std::string>{"one", "three"}));

  // A name that was not registered leaves the current scene in place and is reported in the log.
  h.app().loadScene("nowhere");
  h.frame();
  EXPECT_EQ(h.app().sceneName(), "three");
  EXPECT_TRUE(h.log().contains("nowhere"));
}

// A load asked for after this frame leaves the frame to be drawn as it stands and changes
// the scene at the end of the next one; a load that next frame asks for itself wins.
TEST(Scenes, ALoadAfterThisFrameWaitsOneFrameAndGivesWayToALaterRequest) {
  zep::test::Harness h;
  for (const char* name : {"one", "two", "three"}) h.app().registerScene(name, [](zep::App&) {});
  ASSERT_TRUE(h.app().loadSceneNow("one"));
  h.app().loadSceneAfterThisFrame("two");
  h.frame();
  EXPECT_EQ(h.app().sceneName(), "one");
  EXPECT_TRUE(h.app().sceneLoadPending());
  h.frame();
  EXPECT_EQ(h.app().sceneName(), "two");
  EXPECT_FALSE(h.app().sceneLoadPending());
  h.frame(3);
  EXPECT_EQ(h.app().scenesLoaded(), (std::vector<std::string>{"one", "two"}));

  h.app().loadSceneAfterThisFrame("one");
  h.frame();
  h.app().loadScene("three");
  h.frame();
  h.frame(2);
  EXPECT_EQ(h.app().scenesLoaded(), (std::vector<std::string>{"one", "two", "three"}));
}

TEST(Scenes, NewAppIsANewAppRun) {
  // Set before the harness exists, so reading 7 afterwards proves the reset rather than the
  // initial value.
  Progress::visits = 100;
  zep::test::Harness h;
  EXPECT_EQ(Progress::visits, 7);
}

TEST(MissingReference, StopsTheCallbackAtThatStepLogsOnceAndCallsAgain) {
  zep::test::Harness h;
  auto& c = h.app().createObject("Careless").addComponent<Careless>();
  auto& other = h.app().createObject("Other").addComponent<Visitor>();
  h.frame(3);
  EXPECT_EQ(c.before, 3);
  EXPECT_EQ(c.after, 0);
  // count includes repeats of a collapsed line, so 1 means the error was reported once although
  // update threw in three frames.
  EXPECT_EQ(h.log().count("MissingReference"), 1u);
  EXPECT_TRUE(h.log().contains("Careless"));
  EXPECT_TRUE(other.isActiveAndEnabled());

  auto& target = h.app().createObject("Target");
  c.target = &target;
  h.frame();
  EXPECT_EQ(c.after, 1);
  EXPECT_FALSE(target.activeSelf());
  h.app().destroy(target);
  h.frame(3);
  EXPECT_EQ(c.after, 2) << "the target lives to the end of its frame, then reads as empty";
}

}  // namespace
