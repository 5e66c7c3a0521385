// The menu banner: made, wired, loaded and shown when its component starts, its events as
// log lines, the request it sends, and the hider the menus and level buttons switch on as
// they leave — the banner then stays hidden across scenes until a new one is made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/ad_settings.h"
#include "engine/ads/ads.h"
#include "engine/ads/house_ad_network.h"
#include "engine/ui/ui_image.h"
#include "game/ads/banergizle.h"
#include "game/ads/banergoster.h"
#include "game/levelflow/load_level_button.h"
#include "support/harness.h"

namespace {

using game::ads::banergizle;
using game::ads::banergoster;

// A menu screen with its banner and the inactive hider that points at it, a level map
// whose level 1 button switches the hider on, and a screen without adverts.
struct BannerFixture {
  zep::test::Harness h;
  zep::HouseAdNetwork& house = *h.app().system<zep::Ads>().houseNetwork();
  banergoster* shower = nullptr;
  zep::SceneObject* hider = nullptr;

  BannerFixture() {
    house.settings().latencySeconds = 0;
    h.app().registerScene("anasayfa", [this](zep::App& app) { menu(app); });
    h.app().registerScene("main_menu", [this](zep::App& app) {
      menu(app);
      auto& o = app.createObject("Level1");
      o.addComponent<zep::UiImage>().setPixelInset({0, 0, 100, 100});
      app.createObject("Stars", &o).addComponent<zep::UiImage>();
      auto& b = o.addComponent<game::levelflow::LoadLevelButton>();
      b.levelToLoad = 1;
      b.banergizle = hider;
    });
    h.app().registerScene("loading", [](zep::App&) {});
  }
  void menu(zep::App& app) {
    shower = &app.createObject("Banner").addComponent<banergoster>();
    hider = &app.createObject("HideBanner");
    hider->setActive(false);
    hider->addComponent<banergizle>().reklam = shower;
  }
  void open(const char* scene) {
    ASSERT_TRUE(h.app().loadSceneNow(scene));
    h.frame();
  }
};

TEST(Banner, StartMakesABottomSmartBannerWiresItsEventsAndShowsIt) {
  BannerFixture f;
  f.open("anasayfa");
  zep::BannerView& b = *f.shower->bannerView;
  EXPECT_EQ(b.adUnitId(), zep::bannerAdUnitSetting());
  EXPECT_EQ(b.size(), zep::AdSize::SmartBanner);
  EXPECT_EQ(b.position(), zep::AdPosition::Bottom);
  EXPECT_TRUE(b.isVisible());
  for (const zep::AdEvent* e : {&b.onAdLoaded, &b.onAdFailedToLoad, &b.onAdOpening, &b.onAdClosed,
                                &b.onAdLeavingApplication})
    EXPECT_EQ(e->handlerCount(), 1u);
  f.h.frame();  // the load arrives in the frame's poll
  EXPECT_TRUE(b.isLoaded());
  EXPECT_EQ(f.h.log().lines(), std::vector<std::string>{"HandleAdLoaded event received."});
}

TEST(Banner, EachEventWritesItsOwnLine) {
  BannerFixture f;
  f.open("anasayfa");
  f.h.frame();
  f.h.log().clear();
  zep::BannerView& b = *f.shower->bannerView;
  const zep::AdEventArgs failed{"Request Error: No ad to show."};
  b.onAdFailedToLoad.raise(b, failed);
  b.onAdOpening.raise(b, {});
  b.onAdClosed.raise(b, {});
  b.onAdLeavingApplication.raise(b, {});
  EXPECT_EQ(
      f.h.log().lines(),
      (std::vector<std::string>{
          "HandleFailedToReceiveAd event received with message: Request Error: No ad to show.",
          "HandleAdOpened event received", "HandleAdClosed event received",
          "HandleAdLeftApplication event received"}));
}

TEST(Banner, AFailedLoadIsOnlyLogged) {
  BannerFixture f;
  f.house.settings().failLoads = true;
  f.open("anasayfa");
  f.h.frame(2);
  EXPECT_FALSE(f.shower->bannerView->isLoaded());
  EXPECT_EQ(f.h.log().lines(), std::vector<std::string>{
                                   "HandleFailedToReceiveAd event received with message: No fill"});
}

TEST(Banner, TheRequestNamesTheTestDevicesAudienceAndBackground) {
  BannerFixture f;
  f.open("anasayfa");
  const zep::AdRequest r = f.shower->createAdRequest();
  ASSERT_FALSE(r.testDevices.empty());
  EXPECT_EQ(r.testDevices[0], "SIMULATOR");
  ASSERT_EQ(r.testDevices.size(), 2u);
  EXPECT_EQ(r.testDevices[1], zep::adTestDeviceSetting());
  EXPECT_TRUE(zep::isTestDeviceId(r.testDevices[1]));
  EXPECT_EQ(r.keywords, std::vector<std::string>{"game"});
  EXPECT_EQ(r.gender, zep::AdGender::Male);
  EXPECT_EQ(r.birthday, (zep::AdDate{1985, 1, 1}));
  EXPECT_EQ(r.childDirected, false);
  ASSERT_NE(r.extra("color_bg"), nullptr);
  EXPECT_EQ(*r.extra("color_bg"), "9B30FF");
}

// The banner is the network's and outlives its screen; its handlers only log, so an event
// that arrives once the screen has gone still writes its line.
TEST(Banner, AnEventAfterItsScreenWentIsStillLogged) {
  BannerFixture f;
  f.house.settings().latencySeconds = 0.5f;
  f.open("anasayfa");
  auto banner = f.shower->bannerView;
  f.open("loading");  // left before the banner had loaded
  f.h.log().clear();
  f.h.seconds(1.0f);
  EXPECT_TRUE(banner->isLoaded());
  banner->onAdOpening.raise(*banner, {});
  EXPECT_EQ(f.h.log().lines(), (std::vector<std::string>{"HandleAdLoaded event received.",
                                                         "HandleAdOpened event received"}));
}

TEST(BannerHider, LeavingForTheMapHidesTheBannerUntilAScreenMakesANewOne) {
  BannerFixture f;
  f.open("anasayfa");
  f.h.frame();
  auto home = f.shower->bannerView;
  f.hider->setActive(true);  // as the home menu does before it loads the map
  f.h.app().loadScene("loading");
  f.h.frame();
  EXPECT_FALSE(home->isVisible());
  f.h.frame(3);
  EXPECT_FALSE(home->isVisible()) << "hidden across scene changes";
  EXPECT_EQ(f.h.app().find(zep::Ads::kOverlayName), nullptr);

  f.open("anasayfa");  // back to a screen with a banner: a new one, shown
  EXPECT_NE(f.shower->bannerView, home);
  EXPECT_TRUE(f.shower->bannerView->isVisible());
  EXPECT_FALSE(home->isVisible());
}

TEST(BannerHider, TouchingALevelButtonHidesTheMapBanner) {
  BannerFixture f;
  f.open("main_menu");
  f.h.frame();
  auto banner = f.shower->bannerView;
  ASSERT_TRUE(banner->isVisible());
  // The banner along the bottom (50 high on 1280 x 720) takes a touch that begins on it, as
  // a phone's banner does: the level button under it does not open.
  f.h.tap({50, 20});
  EXPECT_EQ(f.h.app().sceneName(), "main_menu");
  f.h.tap({50, 75});
  EXPECT_EQ(f.h.app().sceneName(), "loading");
  EXPECT_FALSE(banner->isVisible());
}

TEST(BannerHider, WithoutABannerToHideItStops) {
  zep::test::Harness h;
  auto& o = h.app().createObject("HideBanner");
  o.setActive(false);
  auto& hide = o.addComponent<banergizle>();
  auto& shower = h.app().createObject("Banner").addComponent<banergoster>();
  shower.setEnabled(false);  // never started: no banner made
  hide.reklam = &shower;
  o.setActive(true);
  h.frame();
  EXPECT_TRUE(h.log().contains("MissingReference: banergizle on 'HideBanner'"));
}

}  // namespace
