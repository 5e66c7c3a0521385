// A level scene as shipped, without driving: the clock running out, replays and the
// attempt counter, the results buttons' places, the pause screen, and which attempts ask
// for and show an interstitial.
#include <gtest/gtest.h>

#include <set>

#include "engine/ads/ads.h"
#include "engine/ads/house_ad_network.h"
#include "game/ads/r_reklamiste.h"
#include "game/levelflow/game_manager.h"
#include "game/levelflow/level_manager.h"
#include "scenes/content_scene.h"

namespace {

using game::levelflow::LevelManager;
using scenes_test::ContentHarness;
using scenes_test::runScript;

// A level opened the way the map opens it: through the loading scene.
struct LevelRun : ContentHarness {
  explicit LevelRun(const std::string& level) : ContentHarness("loading") {
    game::levelflow::GameManager::levelToLoad = level;
    h.frame();
    EXPECT_EQ(app().sceneName(), level);
    layOutNow();
  }
  LevelManager& manager() { return *h.object("Level").getComponent<LevelManager>(); }
  // A GUI button's rectangle (top-left origin) in the last repaint, by its text.
  zep::Rect guiButton(const std::string& text) {
    for (const auto& d : h.gui())
      if (d.kind == "button" && d.text == text) return d.rect;
    ADD_FAILURE() << "no button " << text;
    return {};
  }
  void tapGui(const std::string& text) {
    const glm::vec2 c = guiButton(text).center();
    h.tap({c.x, static_cast<float>(h.height) - c.y});
  }
};

TEST(LevelRunScene, LeftAloneTheClockRunsOutAndTheRunIsLost) {
  zep::RunOptions o;
  o.scene = "level_1";
  o.seconds = 61;
  o.dt = 0.05f;
  const auto r = runScript(o, "");
  ASSERT_EQ(r.code, 0) << r.errors;
  EXPECT_EQ(r.field("Level/Results/ResultLabel", "UiText", "text"), "Time Out!");
  EXPECT_EQ(r.field("Level/Canvas/Timer", "UiText", "text"), "0");
  // A goal level: its task line says so (the controller's own text is pinned by its tests).
  EXPECT_EQ(r.field("Level/Canvas/Task", "UiText", "text"), "Task: Drive to the goal");
  EXPECT_EQ(r.object("Level/Results")["active"], true);
  EXPECT_EQ(r.object("Level/Results/Next")["active"], false);
  EXPECT_EQ(r.object("Level/Canvas")["active"], false);
  EXPECT_EQ(r.object("Level/PauseButton")["active"], false);
  EXPECT_EQ(r.report["statics"]["LevelManager.gameEnded"], true);
  EXPECT_EQ(r.report["prefs"].count("level1star"), 0u);
}

TEST(LevelRunScene, ResultsButtonsSitInTheirRowAndReplaysCountAttempts) {
  LevelRun run("level_1");
  EXPECT_EQ(run.app().prefs().getInt("carpmak", 0), 1);
  for (int attempt = 2; attempt <= 4; ++attempt) {
    SCOPED_TRACE(attempt);
    run.manager().time = 1;  // end the run at the next tick
    run.h.seconds(1.1f);
    ASSERT_EQ(run.text("Level/Results/ResultLabel"), "Time Out!");
    if (attempt == 2) {
      const float side = 1280.0f / 6.5f;
      const struct {
        const char* path;
        float x;
      } row[] = {{"Level/Results/Menu", 320}, {"Level/Results/Replay", 555}};
      for (const auto& b : row) {
        const zep::Rect r = run.image(b.path).pixelInset();
        EXPECT_FLOAT_EQ(r.x, b.x) << b.path;
        EXPECT_FLOAT_EQ(r.y, 180) << b.path;
        EXPECT_FLOAT_EQ(r.width, side) << b.path;
        EXPECT_FLOAT_EQ(r.height, side) << b.path;
      }
    }
    run.tap("Level/Results/Replay");
    // The second attempt shows an interstitial; it holds the game's touches until closed.
    if (auto* house = run.app().system<zep::Ads>().houseNetwork())
      while (house->closeInterstitial()) {
      }
    EXPECT_EQ(run.app().sceneName(), "level_1");
    EXPECT_FALSE(LevelManager::gameEnded);
    EXPECT_EQ(run.app().prefs().getInt("carpmak", 0), attempt);
    EXPECT_FALSE(run.h.object("Level/Results").activeSelf());
  }
  // The menu button goes back to the map and starts the count again.
  run.manager().time = 1;
  run.h.seconds(1.1f);
  run.tap("Level/Results/Menu");
  EXPECT_EQ(run.app().sceneName(), "main_menu");
  EXPECT_EQ(run.app().prefs().getInt("carpmak", 0), 1);
  EXPECT_EQ(run.app().scenesLoaded(),
            (std::vector<std::string>{"loading", "level_1", "level_1", "level_1", "level_1",
                                      "main_menu"}));
}

TEST(LevelRunScene, PauseHoldsTheClockAndItsButtonsResumeRestartAndLeave) {
  LevelRun run("level_1");
  if (!run.app().hasScene("anasayfa")) run.app().registerScene("anasayfa", [](zep::App&) {});
  // Driving along with the gas held (finger 1) when the pause button is touched.
  run.h.touchBegin(1, run.image("Controls/Gas").screenRect(run.h.width, run.h.height).center());
  run.h.seconds(2.0f);
  run.tap("Level/PauseButton");
  EXPECT_EQ(run.app().time().timeScale(), 0.0f);
  const std::string shown = run.text("Level/Canvas/Timer");
  const double gameTime = run.app().time().time();
  const glm::vec3 arm = run.h.object("Barrier/Tube").transform().localEulerAngles();
  const glm::vec3 truck = run.h.object("Truck").transform().position();
  EXPECT_GT(truck.z, 1.0f) << "it was moving";
  run.h.seconds(3.0f);
  EXPECT_EQ(run.text("Level/Canvas/Timer"), shown);
  EXPECT_EQ(run.app().time().time(), gameTime);
  EXPECT_EQ(run.h.object("Barrier/Tube").transform().localEulerAngles(), arm);
  EXPECT_EQ(run.h.object("Truck").transform().position(), truck);
  run.h.touchEnd(1);
  run.h.frame();

  // At 1280 x 720: 512 x 120 buttons at x = 1280 / 3.4, y = 120, 60 * 4.2 and 384.
  const float x = 1280.0f / 3.4f;
  EXPECT_EQ(run.guiButton("Resume Game"), (zep::Rect{x, 120, 512, 120}));
  EXPECT_EQ(run.guiButton("Restart Game"), (zep::Rect{x, 60 * 4.2f, 512, 120}));
  EXPECT_EQ(run.guiButton("Main Menu"), (zep::Rect{x, 60 * 6.4f, 512, 120}));
  for (const auto& d : run.h.gui())
    if (d.kind == "button") {
      EXPECT_EQ(d.fontSize, 40) << d.text;
    }

  run.tapGui("Resume Game");
  EXPECT_EQ(run.app().time().timeScale(), 1.0f);
  run.h.seconds(1.5f);
  EXPECT_NE(run.text("Level/Canvas/Timer"), shown);

  run.tap("Level/PauseButton");
  run.h.frame();
  run.tapGui("Restart Game");
  EXPECT_EQ(run.app().sceneName(), "level_1");
  EXPECT_EQ(run.app().scenesLoaded().size(), 3u);  // loading, level_1, level_1 again
  EXPECT_EQ(run.app().time().timeScale(), 1.0f);
  EXPECT_EQ(run.app().prefs().getInt("carxx", 0), 2);
  EXPECT_EQ(run.app().prefs().getInt("carpmak", 0), 1);  // a restart is not a new attempt

  run.h.frame();  // the level's buttons take their places as it starts
  run.tap("Level/PauseButton");
  run.h.frame();
  run.tapGui("Main Menu");
  EXPECT_EQ(run.app().sceneName(), "anasayfa");
  EXPECT_EQ(run.app().prefs().getInt("carxx", 0), 1);
  EXPECT_EQ(run.app().time().timeScale(), 1.0f);
}

TEST(LevelRunScene, InterstitialsAreAskedForAndShownOnAttemptsOneTwoFourAndEight) {
  LevelRun run("level_1");
  auto* house = run.app().system<zep::Ads>().houseNetwork();
  ASSERT_NE(house, nullptr);
  const zep::InterstitialAd* last = nullptr;
  std::set<int> requested, shown;
  auto watch = [&](int attempt) {
    const zep::InterstitialAd* now = game::ads::r_reklamiste::reklamObjesi.ad.get();
    if (now != last) requested.insert(attempt);
    last = now;
  };
  watch(1);
  for (int attempt = 1; attempt <= 9; ++attempt) {
    run.manager().time = 1;
    for (int f = 0; f < 70; ++f) {  // the advert loads; the run ends after a second
      run.h.frame();
      watch(attempt);
    }
    ASSERT_TRUE(LevelManager::gameEnded) << attempt;
    run.tap("Level/Results/Replay");
    watch(attempt + 1);
    if (house->showingInterstitial()) {
      shown.insert(attempt + 1);
      EXPECT_TRUE(house->closeInterstitial());
    }
  }
  EXPECT_EQ(requested, (std::set<int>{1, 2, 4, 8}));
  EXPECT_EQ(shown, (std::set<int>{2, 4, 8}));

  // Back to the map from the tenth run: the counter is 1 again, which shows the advert
  // asked for in the eighth.
  run.manager().time = 1;
  run.h.seconds(1.1f);
  run.tap("Level/Results/Menu");
  EXPECT_NE(house->showingInterstitial(), nullptr);
}

}  // namespace
