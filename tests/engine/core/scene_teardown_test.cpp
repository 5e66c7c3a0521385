// A scene torn down from inside a callback (a start or an update that loads another scene
// at once, named in one of its own fields) leaves nothing of itself in the frame lists,
// the name outlives the component that held it, and the new scene runs as usual.
#include <gtest/gtest.h>

#include "support/harness.h"

namespace {

struct Counts {
  int starts = 0, updates = 0;
};
Counts oldScene, newScene;

class Counter : public zep::Behaviour {
  ZEP_COMPONENT(Counter)
 public:
  bool inNewScene = false;
  std::string loadInStart, loadInUpdate;  // a scene to load at once from that callback
  void start() override {
    ++counts().starts;
    if (!loadInStart.empty()) world().loadSceneNow(loadInStart);
  }
  void update() override {
    ++counts().updates;
    if (!loadInUpdate.empty()) world().loadSceneNow(loadInUpdate);
  }

 private:
  Counts& counts() { return inNewScene ? newScene : oldScene; }
};
ZEP_REGISTER(Counter, "TestTeardownCounter") {}

void registerScenes(zep::App& app) {
  app.registerScene("fresh", [](zep::App& a) {
    for (int i = 0; i < 3; ++i)
      a.createObject("n" + std::to_string(i)).addComponent<Counter>().inNewScene = true;
  });
  for (const char* callback : {"start", "update"})
    app.registerScene(callback, [callback](zep::App& a) {
      for (int i = 0; i < 3; ++i) {
        auto& c = a.createObject("o" + std::to_string(i)).addComponent<Counter>();
        if (i == 0) (std::string(callback) == "start" ? c.loadInStart : c.loadInUpdate) = "fresh";
      }
    });
}

TEST(SceneTeardown, FromInsideAnUpdateTheOldSceneIsNotCalledAgain) {
  oldScene = newScene = {};
  zep::test::Harness h;
  registerScenes(h.app());
  ASSERT_TRUE(h.app().loadSceneNow("update"));
  h.frame();
  EXPECT_EQ(oldScene.starts, 3);
  EXPECT_EQ(oldScene.updates, 1) << "the two after the loader were torn down in that pass";
  EXPECT_EQ(newScene.updates, 0) << "enabled during the pass: not called by it";
  h.frame(2);
  EXPECT_EQ(oldScene.updates, 1);
  EXPECT_EQ(newScene.starts, 3);
  EXPECT_EQ(newScene.updates, 6);
}

TEST(SceneTeardown, FromInsideAStartTheNewSceneStartsInTheSamePass) {
  oldScene = newScene = {};
  zep::test::Harness h;
  registerScenes(h.app());
  ASSERT_TRUE(h.app().loadSceneNow("start"));
  h.frame();
  EXPECT_EQ(oldScene.starts, 1) << "the rest of the old scene never starts";
  EXPECT_EQ(newScene.starts, 3);
  EXPECT_EQ(newScene.updates, 3);
  h.frame();
  EXPECT_EQ(oldScene.updates, 0);
  EXPECT_EQ(newScene.updates, 6);
}

}  // namespace
