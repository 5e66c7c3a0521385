// Interstitials: the rationing rule on the attempt counter, the request kept for the app
// run, and the show routine that waits for the advert while its object lives — alone and
// behind the results panel's buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "engine/ads/ad_settings.h"
#include "engine/ads/ads.h"
#include "engine/ads/house_ad_network.h"
#include "engine/ui/ui_image.h"
#include "game/ads/ad_rationing.h"
#include "game/ads/r_reklamgoster.h"
#include "game/ads/r_reklamiste.h"
#include "game/levelflow/level_manager.h"
#include "game/levelflow/oyunskorekrni.h"
#include "support/harness.h"

namespace {

using game::ads::r_reklamgoster;
using game::ads::r_reklamiste;

struct AdsFixture {
  zep::test::Harness h;
  zep::HouseAdNetwork& house = *h.app().system<zep::Ads>().houseNetwork();

  explicit AdsFixture(float latency = 0) {
    house.settings().latencySeconds = latency;
    h.app().registerScene(
        "request", [](zep::App& app) { app.createObject("Request").addComponent<r_reklamiste>(); });
    h.app().registerScene(
        "show", [](zep::App& app) { app.createObject("Show").addComponent<r_reklamgoster>(); });
    h.app().registerScene("empty", [](zep::App&) {});
  }
  void open(const char* scene) {
    ASSERT_TRUE(h.app().loadSceneNow(scene));
    h.frame();
  }
  zep::InterstitialAd* requested() { return r_reklamiste::reklamObjesi.ad.get(); }
  bool showing() { return house.showingInterstitial() != nullptr; }
};

TEST(Interstitials, OnlyCountsOneTwoFourAndEightRequestAndShow) {
  const std::vector<int> yes{1, 2, 4, 8};
  for (int c : {1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 0, -1, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(c);
    const bool qualifies = std::find(yes.begin(), yes.end(), c) != yes.end();
    EXPECT_EQ(game::ads::qualifies(c), qualifies);

    AdsFixture f;
    f.h.prefs().setInt("carpmak", c);
    f.open("request");
    EXPECT_EQ(f.h.object("Request").getComponent<r_reklamiste>()->carp, c);
    EXPECT_EQ(f.requested() != nullptr, qualifies);

    // Whatever was requested, the show side decides by the counter too.
    f.h.prefs().setInt("carpmak", 1);
    f.open("request");
    f.h.frame();
    ASSERT_TRUE(f.requested()->isLoaded());
    f.h.prefs().setInt("carpmak", c);
    f.open("show");
    EXPECT_EQ(f.h.object("Show").getComponent<r_reklamgoster>()->carpmasayisi, c);
    EXPECT_EQ(f.showing(), qualifies);
  }
}

TEST(Interstitials, AnAbsentOrUnreadableCounterCountsAsOne) {
  AdsFixture f;
  f.open("request");
  EXPECT_EQ(f.h.object("Request").getComponent<r_reklamiste>()->carp, 1);
  ASSERT_NE(f.requested(), nullptr);
  EXPECT_EQ(f.requested()->adUnitId(), zep::interstitialAdUnitSetting());
  f.h.frame();
  f.h.prefs().setString("carpmak", "three");
  f.open("show");
  EXPECT_EQ(f.h.object("Show").getComponent<r_reklamgoster>()->carpmasayisi, 1);
  EXPECT_TRUE(f.showing());
}

TEST(Interstitials, ARequestThatDoesNotQualifyKeepsTheEarlierAdvert) {
  AdsFixture f;
  f.open("request");
  zep::InterstitialAd* first = f.requested();
  f.h.prefs().setInt("carpmak", 3);
  f.open("request");
  EXPECT_EQ(f.requested(), first);
  f.h.prefs().setInt("carpmak", 2);
  f.open("request");
  EXPECT_NE(f.requested(), first) << "each qualifying request replaces it";
}

TEST(Interstitials, WithNothingEverRequestedTheShowRoutineEndsQuietly) {
  AdsFixture f;
  f.open("show");
  f.open("request");  // a request made after the show component gave up
  f.h.frame(3);
  EXPECT_FALSE(f.showing());
  EXPECT_TRUE(f.h.log().lines().empty());
}

TEST(Interstitials, AShowWaitingForTheAdvertShowsItOnceLoadedWhileItsObjectLives) {
  AdsFixture f(0.5f);
  f.open("request");
  f.open("show");
  int frames = 0;
  while (!f.requested()->isLoaded() && frames < 60) {
    EXPECT_FALSE(f.showing());
    f.h.frame();
    ++frames;
  }
  EXPECT_GE(frames, 28);
  f.h.frame();
  EXPECT_TRUE(f.showing()) << "shown in the first frame after it loaded";

  // The same wait, but the show object goes with its scene before the advert arrives.
  f.house.closeInterstitial();
  f.open("request");
  f.open("show");
  f.open("empty");
  f.h.seconds(1.0f);
  EXPECT_TRUE(f.requested()->isLoaded());
  EXPECT_FALSE(f.showing());
}

// A level scene as the rationing meets it: an interstitial request when the level starts,
// and the results panel's replay and next-level buttons with their show objects.
struct LevelAdsFixture : AdsFixture {
  LevelAdsFixture() {
    h.app().registerScene("level_1", [](zep::App& app) {
      app.createObject("Request").addComponent<r_reklamiste>();
      for (auto kind : {game::levelflow::Botton::repetir, game::levelflow::Botton::siguiente}) {
        auto& show = app.createObject("Show");
        show.setActive(false);
        show.addComponent<r_reklamgoster>();
        auto& o = app.createObject(kind == game::levelflow::Botton::repetir ? "Again" : "Next");
        o.addComponent<zep::UiImage>();
        auto& b = o.addComponent<game::levelflow::oyunskorekrni>();
        b.tipoBotton = kind;
        b.reklamgosterr = &show;
      }
    });
    h.app().registerScene("loading", [](zep::App&) {});
  }
};

TEST(Interstitials, ResultsButtonsShowAnAdvertOnAttemptsOneTwoFourAndEight) {
  LevelAdsFixture f;
  f.h.prefs().setInt("carpmak", 1);  // as the loading scene leaves it
  f.open("level_1");
  std::vector<int> shownAt;
  for (int replay = 0; replay < 9; ++replay) {
    f.h.frame(3);                   // the level's request loads
    f.h.tap({555 + 90, 180 + 90});  // the replay button at 1280 x 720
    if (f.showing()) {
      shownAt.push_back(f.h.prefs().getInt("carpmak"));
      f.house.closeInterstitial();
    }
  }
  EXPECT_EQ(shownAt, (std::vector<int>{2, 4, 8}));
  EXPECT_EQ(f.h.prefs().getInt("carpmak"), 10);

  f.h.frame(3);
  game::levelflow::LevelManager::nextLevel = 2;
  f.h.tap({782 + 90, 180 + 90});  // next level: a fresh count, and an advert for it
  EXPECT_EQ(f.h.prefs().getInt("carpmak"), 1);
  EXPECT_EQ(f.h.app().sceneName(), "loading");
  EXPECT_TRUE(f.showing()) << "the advert requested at attempt 8 was still waiting";
}

}  // namespace
