// The level map as shipped: what a fresh or a played store shows, the page switch, and
// a touch on an open level going through the loading scene into the level.
#include <gtest/gtest.h>

#include "engine/ads/ads.h"
#include "engine/ads/house_ad_network.h"
#include "game/ads/banergoster.h"
#include "game/ads/r_reklamiste.h"
#include "game/levelflow/game_manager.h"
#include "scenes/content_scene.h"

namespace {

using scenes_test::ContentHarness;
using scenes_test::runScript;

std::string levelPath(int n) {
  return std::string(n <= 20 ? "Page1" : "Page2") + "/Level" + std::to_string(n);
}

TEST(LevelMapScene, FreshStoreOpensOnlyLevelOneOnBothPages) {
  zep::RunOptions o;
  o.scene = "main_menu";
  // The page switch on frame 2 shows the second page; the report is taken on frame 4.
  const auto r = runScript(o, "2 tap @PageSwitch\n3 mousemove 0 0\n");
  ASSERT_EQ(r.code, 0) << r.errors;
  EXPECT_EQ(r.field(levelPath(1), "UiImage", "texture"), "BotonLevel1");
  EXPECT_EQ(r.field(levelPath(1) + "/Stars", "UiImage", "texture"), "Stars_");
  for (int n = 2; n <= 21; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(r.field(levelPath(n), "UiImage", "texture"), "BotonLevelCandado");
    EXPECT_EQ(r.field(levelPath(n) + "/Stars", "UiImage", "texture"), "Stars_0");
    EXPECT_EQ(r.field(levelPath(n), "LoadLevelButton", "nivelDesbloqueado"), false);
  }
  EXPECT_EQ(r.object("Page1")["active"], false);
  EXPECT_EQ(r.object("Page2")["active"], true);
  EXPECT_EQ(r.field("PageSwitch", "UiImage", "texture"), "BotonSayfa2");
  EXPECT_EQ(r.report["scenesLoaded"], nlohmann::json::array({"main_menu"}));
}

TEST(LevelMapScene, PlayedStoreShowsStarsAndTheNextLevelOpen) {
  zep::RunOptions o;
  o.scene = "main_menu";
  o.frames = 2;
  o.prefStrings = {{"level1star", "2"}, {"level2", "unlocked"}, {"level3", "Unlocked"}};
  const auto r = runScript(o, "");
  ASSERT_EQ(r.code, 0) << r.errors;
  EXPECT_EQ(r.field(levelPath(1) + "/Stars", "UiImage", "texture"), "Stars_2");
  EXPECT_EQ(r.field(levelPath(2), "UiImage", "texture"), "BotonLevel2");
  EXPECT_EQ(r.field(levelPath(2) + "/Stars", "UiImage", "texture"), "Stars_");
  EXPECT_EQ(r.field(levelPath(3), "UiImage", "texture"),
            "BotonLevelCandado");  // not exactly "unlocked"
}

TEST(LevelMapScene, OnDesktopAClickOpensALevelAndLeavesTheBannerAlone) {
  zep::AppConfig desktop = zep::test::testConfig();
  desktop.platform = zep::Platform::Desktop;
  ContentHarness m("main_menu", desktop);
  m.h.seconds(1.0f);
  auto banner = m.h.object("Banner").getComponent<game::ads::banergoster>()->bannerView;
  ASSERT_TRUE(banner && banner->isVisible());
  const glm::vec2 level1 = m.image(levelPath(1)).screenRect(m.h.width, m.h.height).center();

  m.h.tap(level1);  // touches are not read here
  m.h.frame();
  EXPECT_EQ(m.app().sceneName(), "main_menu");

  m.h.mouseMove(level1);
  m.h.mouseButton(0, true);
  m.h.frame();
  m.h.mouseButton(0, false);
  ASSERT_TRUE(m.runUntilScene("level_1"));
  EXPECT_EQ(m.app().scenesLoaded(), (std::vector<std::string>{"main_menu", "loading", "level_1"}));
  EXPECT_TRUE(banner->isVisible());
}

TEST(LevelMapScene, TwoPageSwitchesBringBackTheFirstPage) {
  ContentHarness m("main_menu");
  m.h.frame();
  m.tap("PageSwitch");
  m.tap("PageSwitch");
  EXPECT_TRUE(m.h.object("Page1").activeSelf());
  EXPECT_FALSE(m.h.object("Page2").activeSelf());
  EXPECT_EQ(m.picture("PageSwitch"), "BotonSayfa1");
}

TEST(LevelMapScene, TappingLevelOneHidesTheBannerAndOpensItThroughLoading) {
  ContentHarness m("main_menu");
  m.h.seconds(1.0f);  // the banner loads and shows
  auto* house = m.app().system<zep::Ads>().houseNetwork();
  ASSERT_NE(house, nullptr);
  auto& banner = m.h.object("Banner").getComponent<game::ads::banergoster>()->bannerView;
  ASSERT_TRUE(banner);
  EXPECT_TRUE(banner->isVisible());

  m.tap(levelPath(2));  // locked: nothing happens
  EXPECT_EQ(m.app().sceneName(), "main_menu");
  EXPECT_TRUE(banner->isVisible());

  auto keep = banner;  // the banner outlives the map
  m.h.touchBegin(0, m.image(levelPath(1)).screenRect(m.h.width, m.h.height).center());
  m.h.frame();
  EXPECT_FALSE(keep->isVisible());
  EXPECT_EQ(game::levelflow::GameManager::levelToLoad, "level_1");
  ASSERT_TRUE(m.runUntilScene("level_1"));
  m.h.touchEnd(0);
  m.h.frame();
  EXPECT_EQ(m.app().scenesLoaded(), (std::vector<std::string>{"main_menu", "loading", "level_1"}));
  EXPECT_EQ(m.app().prefs().getInt("carpmak", 0), 1);
  EXPECT_FALSE(keep->isVisible());
}

// The house in the corner leads back to the home menu, with the banner hidden on the way.
TEST(LevelMapScene, TheHomeButtonLeadsBackToTheHomeMenu) {
  ContentHarness m("main_menu");
  m.h.seconds(1.0f);  // the banner loads and shows
  auto keep = m.h.object("Banner").getComponent<game::ads::banergoster>()->bannerView;
  ASSERT_TRUE(keep && keep->isVisible());
  m.tap("Home");
  ASSERT_TRUE(m.runUntilScene("anasayfa"));
  EXPECT_FALSE(keep->isVisible());
}

// One level start, one interstitial request: the loading scene passes straight on to the
// level, whose own request (there for replays, which skip the loading scene) is the one.
TEST(LevelMapScene, OpeningALevelAsksForOneInterstitial) {
  ContentHarness m("main_menu");
  m.h.frame();
  std::vector<const zep::InterstitialAd*> requests;
  auto watch = [&] {
    const zep::InterstitialAd* ad = game::ads::r_reklamiste::reklamObjesi.ad.get();
    if (ad && (requests.empty() || requests.back() != ad)) requests.push_back(ad);
  };
  m.h.tap(m.image(levelPath(1)).screenRect(m.h.width, m.h.height).center());
  for (int i = 0; i < 10; ++i, m.h.frame()) watch();
  ASSERT_EQ(m.app().sceneName(), "level_1");
  EXPECT_EQ(requests.size(), 1u);
}

}  // namespace
