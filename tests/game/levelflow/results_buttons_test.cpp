// The results panel's three buttons and the loading scene: where the buttons sit, what each
// press does to the attempt counter, the run flag and the next scene, and that only touches
// that begin on a button press it.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/ui/ui_image.h"
#include "game/levelflow/game_manager.h"
#include "game/levelflow/level_manager.h"
#include "game/levelflow/load_level.h"
#include "game/levelflow/oyunskorekrni.h"
#include "support/harness.h"

namespace {

using game::levelflow::Botton;
using game::levelflow::GameManager;
using game::levelflow::LevelManager;
using game::levelflow::LoadLevel;
using game::levelflow::oyunskorekrni;

// Stands in for the interstitial show component: notes the attempt counter it sees when it
// starts, which is what the real one decides by.
std::vector<int> shownAtCounter;
class ShowProbe : public zep::Behaviour {
  ZEP_COMPONENT(ShowProbe)
 public:
  void start() override {
    shownAtCounter.push_back(zep::appOf(*this).prefs().getInt("carpmak", 1));
  }
};
ZEP_REGISTER(ShowProbe, "TestResultsShowProbe") {}

// A level scene holding just the results panel (its three buttons, each with an inactive
// show object), the map, and the real loading scene.
struct ResultsFixture {
  zep::test::Harness h;
  oyunskorekrni* button[3] = {};
  zep::SceneObject* show[3] = {};
  bool wireShow = true;

  ResultsFixture() {
    shownAtCounter.clear();
    for (const char* level : {"level_3", "level_4", "level_5"})
      h.app().registerScene(level, [this](zep::App& app) { build(app); });
    h.app().registerScene("main_menu", [](zep::App&) {});
    h.app().registerScene(
        "loading", [](zep::App& app) { app.createObject("Loading").addComponent<LoadLevel>(); });
  }

  void build(zep::App& app) {
    auto& panel = app.createObject("Results");
    const char* names[3] = {"Menu", "Again", "Next"};
    for (int k = 0; k < 3; ++k) {
      auto& o = app.createObject(names[k], &panel);
      o.addComponent<zep::UiImage>();
      auto& s = app.createObject(std::string(names[k]) + "Ad");
      s.addComponent<ShowProbe>();
      s.setActive(false);
      show[k] = &s;
      button[k] = &o.addComponent<oyunskorekrni>();
      button[k]->tipoBotton = static_cast<Botton>(k);
      if (wireShow) button[k]->reklamgosterr = &s;
    }
  }

  void open(const std::string& scene) {
    ASSERT_TRUE(h.app().loadSceneNow(scene));
    h.frame();  // the buttons lay themselves out
  }
  zep::Rect rect(Botton k) {
    return button[static_cast<int>(k)]->object().getComponent<zep::UiImage>()->pixelInset();
  }
  glm::vec2 centre(Botton k) {
    const zep::Rect r = rect(k);
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  int attempts() { return h.prefs().getInt("carpmak", -100); }
};

TEST(ResultsButtons, LayOutSquareInOneRowFromTheScreenSize) {
  struct Case {
    int w, h;
    float x[3], y;
  } cases[] = {
      {1280, 720, {320, 555, 782}, 180},  // landscape phone
      {720, 1280, {180, 312, 440}, 320},  // portrait: the sides still follow the width
      {1001, 601, {250, 434, 611}, 150},  // odd sizes: every div truncates on its own
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    ResultsFixture f;
    f.h.width = c.w;
    f.h.height = c.h;
    f.open("level_3");
    for (int k = 0; k < 3; ++k) {
      const zep::Rect r = f.rect(static_cast<Botton>(k));
      EXPECT_FLOAT_EQ(r.width, static_cast<float>(c.w) / 6.5f);
      EXPECT_FLOAT_EQ(r.height, static_cast<float>(c.w) / 6.5f);
      EXPECT_FLOAT_EQ(r.x, c.x[k]) << "kind " << k;
      EXPECT_FLOAT_EQ(r.y, c.y);
    }
  }
}

TEST(ResultsButtons, MenuCountsAFreshAttemptAndLeavesTheRunFlagAlone) {
  ResultsFixture f;
  f.open("level_3");
  f.h.prefs().setInt("carpmak", 5);
  LevelManager::gameEnded = true;
  f.h.tap(f.centre(Botton::menu));
  EXPECT_EQ(f.h.app().sceneName(), "main_menu");
  EXPECT_EQ(f.attempts(), 1);
  EXPECT_TRUE(LevelManager::gameEnded);
  EXPECT_EQ(shownAtCounter, std::vector<int>{1}) << "the show object starts after the write";
}

TEST(ResultsButtons, ReplaysFromALevelOpenedOnTheMapCountOneTwoThreeFour) {
  ResultsFixture f;
  GameManager::levelToLoad = "level_3";
  ASSERT_TRUE(f.h.app().loadSceneNow("loading"));
  f.h.frame(2);  // the loading scene starts and opens the level, which lays out
  ASSERT_EQ(f.h.app().sceneName(), "level_3");
  std::vector<int> counts{f.attempts()};
  for (int replay = 0; replay < 3; ++replay) {
    LevelManager::gameEnded = true;
    f.h.tap(f.centre(Botton::repetir));
    EXPECT_FALSE(LevelManager::gameEnded);
    EXPECT_EQ(f.h.app().sceneName(), "level_3");
    counts.push_back(f.attempts());
  }
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(shownAtCounter, (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(f.h.app().scenesLoaded(),
            (std::vector<std::string>{"loading", "level_3", "level_3", "level_3", "level_3"}));
}

TEST(ResultsButtons, ReplayWithoutACounterStartsFromOne) {
  ResultsFixture f;
  f.open("level_3");
  f.h.tap(f.centre(Botton::repetir));
  EXPECT_EQ(f.attempts(), 2);
}

TEST(ResultsButtons, ReplayCounterAtTheTopOfItsRangeStaysThereInsteadOfWrapping) {
  ResultsFixture f;
  f.open("level_3");
  f.h.prefs().setInt("carpmak", INT_MAX);
  f.h.tap(f.centre(Botton::repetir));
  EXPECT_EQ(f.h.app().sceneName(), "level_3");
  EXPECT_EQ(f.attempts(), INT_MAX);
}

TEST(ResultsButtons, NextLevelGoesThroughLoadingWithAFreshCount) {
  ResultsFixture f;
  f.open("level_4");
  f.h.prefs().setInt("carpmak", 3);
  LevelManager::nextLevel = 5;  // level 4 was won
  LevelManager::gameEnded = true;
  f.h.touchBegin(0, f.centre(Botton::siguiente));
  f.h.frame();
  EXPECT_EQ(GameManager::levelToLoad, "level_5");
  EXPECT_FALSE(LevelManager::gameEnded);
  EXPECT_EQ(f.h.app().sceneName(), "loading");
  EXPECT_EQ(shownAtCounter, std::vector<int>{1});
  f.h.touchEnd(0);
  f.h.frame();  // the loading scene opens the level
  EXPECT_EQ(f.h.app().sceneName(), "level_5");
  EXPECT_EQ(f.attempts(), 1);
}

TEST(ResultsButtons, TwoFingersOnReplayInOneFrameRunItTwice) {
  ResultsFixture f;
  f.open("level_3");
  f.h.prefs().setInt("carpmak", 1);
  f.h.touchBegin(0, f.centre(Botton::repetir));
  f.h.touchBegin(1, f.centre(Botton::repetir) + glm::vec2(10, 10));
  f.h.frame();
  EXPECT_EQ(f.attempts(), 3);
  EXPECT_EQ(f.h.app().scenesLoaded().back(), "level_3");
  EXPECT_EQ(f.h.app().scenesLoaded().size(), 2u) << "both loads asked for the same one scene";
}

TEST(ResultsButtons, OnlyATouchThatBeginsOnTheButtonPressesIt) {
  for (zep::Platform platform : {zep::Platform::Android, zep::Platform::Desktop}) {
    SCOPED_TRACE(std::string(zep::platformName(platform)));
    ResultsFixture f;
    f.h.app().device().setPlatform(platform);
    f.open("level_3");
    const glm::vec2 menu = f.centre(Botton::menu);

    f.h.mouseMove(menu);  // no mouse path on any platform
    f.h.mouseButton(0, true);
    f.h.frame();
    f.h.mouseButton(0, false);
    f.h.frame();
    f.h.tap(menu + glm::vec2(0, f.rect(Botton::menu).height));  // just above it
    f.h.touchBegin(0, {10, 10});
    f.h.frame();
    f.h.touchMove(0, menu);  // slides onto it: not its first phase
    f.h.frame(3);
    f.h.touchEnd(0);
    f.h.frame();
    EXPECT_EQ(f.h.app().sceneName(), "level_3");
    EXPECT_FALSE(f.h.prefs().hasKey("carpmak"));
    EXPECT_FALSE(f.show[0]->activeSelf());

    f.h.tap(menu);  // on every platform a touch does it
    EXPECT_EQ(f.h.app().sceneName(), "main_menu");
  }
}

TEST(ResultsButtons, AnEmptyShowObjectStopsThePressBeforeAnythingElse) {
  ResultsFixture f;
  f.wireShow = false;
  f.open("level_3");
  LevelManager::gameEnded = true;
  f.h.prefs().setInt("carpmak", 2);
  f.h.tap(f.centre(Botton::repetir));
  EXPECT_EQ(f.h.app().sceneName(), "level_3");
  EXPECT_EQ(f.h.app().scenesLoaded().size(), 1u);
  EXPECT_EQ(f.attempts(), 2);
  EXPECT_TRUE(LevelManager::gameEnded);
  EXPECT_TRUE(f.h.log().contains("MissingReference: oyunskorekrni"));
}

TEST(LoadLevel, CountsAFreshAttemptThenOpensTheNamedLevel) {
  ResultsFixture f;
  f.h.prefs().setInt("carpmak", 7);
  GameManager::levelToLoad = "level_4";
  ASSERT_TRUE(f.h.app().loadSceneNow("loading"));
  f.h.frame();
  EXPECT_EQ(f.attempts(), 1);
  EXPECT_EQ(f.h.app().sceneName(), "level_4");
}

TEST(LoadLevel, WithNoLevelNamedItStaysAndSaysWhy) {
  ResultsFixture f;
  ASSERT_TRUE(f.h.app().loadSceneNow("loading"));
  f.h.frame(2);
  EXPECT_EQ(f.attempts(), 1);
  EXPECT_EQ(f.h.app().sceneName(), "loading");
  EXPECT_TRUE(f.h.log().contains("LoadLevel: no level to load"));
}

}  // namespace
