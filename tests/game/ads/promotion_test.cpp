// The promotion feed and its overlays against a real feed server on loopback: the feed's
// picture with its close button, the direct store page once per app id, short and failed
// feeds, the anti-cache query, the dismissal that lasts the run, the fixed overlay's
// layout, and the promotion screen online and offline.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "engine/render/png_encode.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/ads/debe.h"
#include "game/ads/ortala.h"
#include "game/ads/reklam.h"
#include "game/ads/tanitim.h"
#include "support/harness.h"
#include "support/loopback_server.h"
#include "support/picture_bombs.h"

namespace {

using game::ads::debe;
using game::ads::ortala;

// Every byte is 200, since only the size matters: the width of 4 is how a test tells the
// downloaded picture from the initial one.
std::string pngBytes() {
  zep::Image im;
  im.width = 4;
  im.height = 2;
  im.rgba.assign(4 * 2 * 4, 200);
  auto bytes = zep::encodePng(im);
  return {bytes.begin(), bytes.end()};
}

// The menu scene "anasayfa": its elements and the overlay with its initial picture.
struct PromotionFixture {
  zep::test::LoopbackServer server;
  zep::test::Harness h;
  // The feed handler runs on a server thread while the test runs frames, so the handler and
  // feedRequests() both take this lock around queries.
  std::mutex mutex;
  // Sent as the whole feed body. The tests fill it with comma-separated fields: link to open,
  // picture address, app id, then "evet" or "hayir" for the direct store page; the first test adds
  // a further field after these.
  std::string feed;
  std::vector<std::string> queries;  // the "p" value of every feed request
  zep::SceneObject* menu = nullptr;
  zep::SceneObject* overlay = nullptr;
  debe* promo = nullptr;
  // Stands in the overlay before any download; comparing the shown texture with it tells whether
  // the picture was replaced.
  zep::Texture initial{"initial", std::make_shared<zep::Image>()};

  PromotionFixture() {
    debe::goster = 1;  // a fresh run of the application
    server.http().Get(std::string(debe::kFeedPath),
                      [this](const httplib::Request& req, httplib::Response& res) {
                        std::lock_guard lock(mutex);
                        queries.push_back(req.get_param_value("p"));
                        res.set_content(feed, "text/plain");
                      });
    server.http().Get("/pic.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(pngBytes(), "image/png");
    });
    server.http().Get("/broken.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("not a picture", "image/png");
    });
    server.http().Get("/bomb.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(zep::test::bombPng(30000, 30000), "image/png");
    });
    auto& web = h.app().device().webSettings();
    web.promotionServer = server.url("");
    web.webStoreHost = "https://store.test";
    h.app().registerScene("anasayfa", [this](zep::App& app) {
      menu = &app.createObject("Elemanlar");
      overlay = &app.createObject("Debe");
      overlay->addComponent<zep::UiImage>().setTexture(initial);
      promo = &overlay->addComponent<debe>();
      promo->elemanlar = menu;
      promo->btnTexture = zep::Texture("close", std::make_shared<zep::Image>());
    });
  }
  void open() {
    ASSERT_TRUE(h.app().loadSceneNow("anasayfa"));
    h.frame();
  }
  // Runs frames until the overlay's feed routine is through (its object off, or the picture
  // laid out with the close button allowed, or the menu back), at most a few seconds.
  void settle() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
      h.frame();
      if (!overlay->activeSelf() || promo->cizbutton == 1 || menu->activeSelf()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    h.frame();
  }
  zep::UiImage& picture() { return *overlay->getComponent<zep::UiImage>(); }
  const zep::GuiDraw* closeButton() {
    for (const auto& d : h.gui())
      if (d.kind == "imageButton" && d.texture == "close") return &d;
    return nullptr;
  }
  size_t feedRequests() {
    std::lock_guard lock(mutex);
    return queries.size();
  }
};

TEST(Promotion, FeedPictureWithCloseButtonAndATouchOpensTheMarketLink) {
  PromotionFixture f;
  f.feed = "market://details?id=com.promo," + f.server.url("/pic.png") + ",com.promo,hayir,extra";
  f.open();
  EXPECT_FALSE(f.menu->activeSelf()) << "the menu hides while the overlay is up";
  f.settle();
  ASSERT_TRUE(f.overlay->activeSelf());
  ASSERT_NE(f.picture().texture().image(), nullptr);
  EXPECT_EQ(f.picture().texture().image()->width, 4);
  const zep::Rect r = f.picture().pixelInset();
  // On the 1280 x 720 screen the picture is 8/9 of the width, about 1137.8, which leaves 71.1 on
  // either side. It spans 50 to 650 in height.
  EXPECT_NEAR(r.x, 71.1f, 0.1f);
  EXPECT_NEAR(r.y, 50.0f, 0.1f);
  EXPECT_NEAR(r.width, 1280.0f * 8 / 9, 0.1f);
  EXPECT_NEAR(r.height, 600.0f, 0.1f);
  const zep::GuiDraw* close = f.closeButton();
  ASSERT_NE(close, nullptr);
  EXPECT_NEAR(close->rect.width, 106.7f, 0.1f);
  EXPECT_NEAR(close->rect.y, 25.0f, 0.1f);
  EXPECT_EQ(f.promo->direk, "hayir");
  const auto& lines = f.h.log().lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "com.promo"), lines.end());

  // The middle of the screen, inside the picture and away from the close button. The touch opens
  // the feed's first field as it stands, then counts as a dismissal: the menu returns and goster
  // becomes 2.
  f.h.tap({640, 360});
  EXPECT_EQ(f.h.app().device().opened().back(), "market://details?id=com.promo");
  EXPECT_TRUE(f.menu->activeSelf());
  EXPECT_FALSE(f.overlay->activeSelf());
  EXPECT_EQ(debe::goster, 2);
}

TEST(Promotion, CloseButtonDismissesForTheRestOfTheRun) {
  PromotionFixture f;
  f.feed = "m," + f.server.url("/pic.png") + ",com.promo,hayir";
  f.open();
  f.settle();
  const zep::GuiDraw* close = f.closeButton();
  ASSERT_NE(close, nullptr);
  // The button's lower-left corner lies over the picture: the touch closes, opens nothing.
  const glm::vec2 corner{close->rect.x + 5,
                         static_cast<float>(f.h.height) - (close->rect.yMax() - 5)};
  // Proves that the picture would take this touch as well; without it, the check that nothing
  // opened could pass merely because the touch missed the picture. The corner's height is flipped
  // because GUI rectangles count down from the top while touches count up from the bottom.
  ASSERT_TRUE(f.picture().hitTest(corner));
  f.h.tap(corner);
  EXPECT_EQ(debe::goster, 2);
  EXPECT_TRUE(f.menu->activeSelf());
  EXPECT_TRUE(f.h.app().device().opened().empty()) << "closing opens nothing";

  const size_t asked = f.feedRequests();
  f.open();
  // A fixed number of frames rather than settle(), which would return after its first frame
  // because the menu is already active, leaving less time for an unwanted request to reach the
  // server.
  f.h.frame(3);
  EXPECT_EQ(f.feedRequests(), asked) << "a later menu load does not ask the server";
  EXPECT_TRUE(f.menu->activeSelf());
  EXPECT_FALSE(f.overlay->activeSelf());
}

TEST(Promotion, DirectModeOpensTheStorePageOncePerAppId) {
  PromotionFixture f;
  // The app id holds & and = to show that it is escaped in the store address (%26 and %3D), so it
  // stays one value and adds no parameter. The preference that marks it as opened uses the raw id.
  f.feed = "m," + f.server.url("/pic.png") + ",com.direct&x=1,evet";
  f.open();
  f.settle();
  ASSERT_EQ(f.h.app().device().opened().size(), 1u);
  EXPECT_EQ(f.h.app().device().opened()[0],
            "https://store.test/store/apps/details?id=com.direct%26x%3D1");
  EXPECT_EQ(f.h.prefs().getInt("com.direct&x=1"), 1);
  EXPECT_FALSE(f.overlay->activeSelf());
  EXPECT_TRUE(f.menu->activeSelf());

  // Only the static is reset. The harness and its preferences stay, so the mark for com.direct&x=1
  // is still 1 and the same feed now leads to the picture.
  debe::goster = 1;  // the next run of the application, same device
  f.open();
  f.settle();
  EXPECT_EQ(f.h.app().device().opened().size(), 1u) << "never again for that app";
  EXPECT_NE(f.closeButton(), nullptr) << "the picture shows instead";

  debe::goster = 1;
  // The trailing newline becomes part of the fourth field, so the comparison with "evet" fails and
  // com.other gets the picture although its store page was never opened.
  f.feed = "m," + f.server.url("/pic.png") + ",com.other,evet\n";  // not exactly "evet"
  f.open();
  f.settle();
  EXPECT_EQ(f.h.app().device().opened().size(), 1u);
  EXPECT_NE(f.closeButton(), nullptr);
}

// The direct link names a preference record too: one that is not an app id (such as the
// game's own attempt counter) neither opens the store nor touches that record.
TEST(Promotion, DirectModeLeavesTheGamesOwnRecordsAlone) {
  PromotionFixture f;
  f.feed = "m," + f.server.url("/pic.png") + ",carpmak,evet";
  f.open();
  f.settle();
  EXPECT_TRUE(f.h.app().device().opened().empty());
  // Opening a store page writes 1 under the app id, as for com.direct above; here that would have
  // set the attempt counter the interstitials are rationed by.
  EXPECT_FALSE(f.h.prefs().hasKey("carpmak"));
  EXPECT_NE(f.closeButton(), nullptr) << "the picture shows instead";
}

TEST(Promotion, ShortOrFailedFeedsBringTheMenuBack) {
  // All have fewer than the four fields a full entry needs. A new fixture for each body brings a
  // new server and sets goster back to 1.
  for (const char* body : {"a,b", "a,b,c", ""}) {
    SCOPED_TRACE(body);
    PromotionFixture f;
    f.feed = body;
    f.open();
    f.settle();
    EXPECT_TRUE(f.menu->activeSelf());
    EXPECT_TRUE(f.overlay->activeSelf()) << "the overlay stays with its initial picture";
    EXPECT_EQ(f.picture().texture(), f.initial);
    EXPECT_EQ(f.closeButton(), nullptr);
    EXPECT_EQ(debe::goster, 1);
  }
  PromotionFixture f;
  // No handler is registered under this path, so the request itself fails. Unlike a short feed,
  // which leaves the overlay up with its initial picture, this switches the overlay off.
  f.h.app().device().webSettings().promotionServer = f.server.url("/nowhere");
  f.open();
  f.settle();
  EXPECT_TRUE(f.menu->activeSelf());
  EXPECT_FALSE(f.overlay->activeSelf());
  EXPECT_EQ(debe::goster, 1) << "the next menu asks again";
}

TEST(Promotion, PictureThatFailsKeepsTheOldOneAndStillOffersClose) {
  // Bytes that are no picture, and a small file claiming 30000x30000 pixels.
  for (const char* path : {"/broken.png", "/bomb.png"}) {
    PromotionFixture f;
    f.feed = "m," + f.server.url(path) + ",com.promo,hayir";
    f.open();
    f.settle();
    EXPECT_EQ(f.picture().texture(), f.initial) << path;
    EXPECT_NE(f.closeButton(), nullptr) << path;
    EXPECT_EQ(f.h.app().log().count("the promotion picture did not load"), 1u) << path;
  }
}

TEST(Promotion, AntiCacheQueryHasTwoHalvesInRange) {
  PromotionFixture f;
  f.feed = "a,b";
  f.open();
  f.settle();
  ASSERT_EQ(f.feedRequests(), 1u);
  EXPECT_EQ(debe::URLAntiCacheRandomizer("x?y=1", f.h.app().random()).substr(0, 8), "x?y=1?p=")
      << "appended even after a query";
  for (int i = 0; i < 200; ++i) {
    const std::string q =
        i == 0 ? f.queries[0] : debe::URLAntiCacheRandomizer("x", f.h.app().random()).substr(4);
    ASSERT_EQ(q.size(), 14u) << q;
    const int first = std::stoi(q.substr(0, 7)), second = std::stoi(q.substr(7));
    EXPECT_GE(first, 1000000);
    EXPECT_LE(first, 7999999);
    EXPECT_GE(second, 1000000);
    EXPECT_LE(second, 7999999);
  }
}

TEST(Promotion, FixedOverlayLayoutAndStoreLinkOnPhones) {
  zep::test::Harness h;
  auto& menu = h.app().createObject("Elemanlar");
  auto& o = h.app().createObject("Tanitim");
  auto& pic = h.app().createObject("Picture").addComponent<zep::UiImage>();
  auto& area = h.app().createObject("Area").addComponent<zep::UiImage>();
  auto& t = o.addComponent<game::ads::tanitim>();
  t.tanitimTexture = &pic;
  t.dokunTexture = &area;
  t.elemanlar = &menu;
  h.frame();
  EXPECT_FALSE(menu.activeSelf());
  const zep::Rect p = pic.pixelInset(), a = area.pixelInset();
  EXPECT_NEAR(p.x, 130, 0.01f);
  EXPECT_NEAR(p.y, 50, 0.01f);
  EXPECT_NEAR(p.width, 1020, 0.01f);
  EXPECT_NEAR(a.x, 130, 0.01f);
  // About 909.5, so the touch area ends near x 1039, short of the picture's right edge at 1150 but
  // past the close button's left edge at 1022.
  EXPECT_NEAR(a.width, 720 + 720 / 3.8f, 0.01f);
  ASSERT_FALSE(h.gui().empty());
  EXPECT_NEAR(h.gui().back().rect.x, 1022, 0.01f);
  EXPECT_NEAR(h.gui().back().rect.width, 160, 0.01f);

  // x 1100 is on the picture but beyond the touch area, so a touch on the picture alone must not
  // open the store.
  h.tap({1100, 360});  // right of the touch area, under the close button's column
  EXPECT_TRUE(h.app().device().opened().empty());
  // Where the touch area reaches under the close button (x 1022..1039), the button wins.
  h.tap({1030, 600});
  EXPECT_TRUE(h.app().device().opened().empty());
  EXPECT_EQ(t.goster, 2) << "closed";
  // Puts the overlay back up by hand after the close, so the same object can be tried with a touch
  // inside the area. Here goster belongs to the component, unlike the static one in debe.
  t.goster = 1;
  pic.setEnabled(true);
  area.setEnabled(true);
  h.tap({500, 360});
  ASSERT_EQ(h.app().device().opened().size(), 1u);
  EXPECT_EQ(h.app().device().opened()[0], game::ads::tanitim::kStoreLink);
  EXPECT_TRUE(menu.activeSelf());
  EXPECT_EQ(t.goster, 2);
}

// The promotion screen: its elements start off; the probe decides.
struct ScreenFixture {
  zep::test::Harness h;
  zep::SceneObject *resim = nullptr, *indir = nullptr, *kapat = nullptr;
  zep::UiText *baslik = nullptr, *loading = nullptr;
  explicit ScreenFixture(const std::string& probe) {
    // Set before the scene loads, so that the screen finds the address when it starts its probe.
    h.app().device().webSettings().probeAddress = probe;
    // Spelt with a double a at the end: a different scene from the "anasayfa" of the other
    // fixture, and the one loaded when the probe fails.
    h.app().registerScene("anasayfaa", [](zep::App&) {});
    h.app().registerScene("promo", [this](zep::App& app) {
      resim = &app.createObject("Resim");
      resim->addComponent<zep::UiImage>();
      indir = &app.createObject("Indir");
      indir->addComponent<zep::UiImage>().setPixelInset({0, 40, 200, 80});
      kapat = &app.createObject("Kapat");
      kapat->addComponent<zep::UiImage>().setPixelInset({0, 40, 200, 80});
      for (auto* o : {resim, indir, kapat}) o->setActive(false);
      baslik = &app.createObject("Baslik").addComponent<zep::UiText>();
      baslik->setEnabled(false);
      loading = &app.createObject("Loading").addComponent<zep::UiText>();
      auto& s = app.createObject("Screen").addComponent<ortala>();
      s.resim = resim;
      s.indir = indir;
      s.kapat = kapat;
      s.baslik = baslik;
      s.loading = loading;
    });
    // EXPECT, because ASSERT returns from the function and cannot be used in a constructor. No
    // frame has run yet, so the tests see the screen from its first one.
    EXPECT_TRUE(h.app().loadSceneNow("promo"));
  }
  template <class Done>
  void frameUntil(Done done) {
    // Gives up after five real seconds without failing, so callers check the condition again
    // afterwards.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < end) {
      h.frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

TEST(PromotionScreen, OnlineShowsTheScreenSettledAboutTheCentre) {
  zep::test::LoopbackServer server;
  server.http().Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("hello", "text/plain");
  });
  ScreenFixture f(server.url("/"));
  f.h.frame();
  EXPECT_FALSE(f.resim->activeSelf()) << "nothing shows before the probe answers";
  f.frameUntil([&] { return f.resim->activeSelf(); });
  f.h.frame(2);
  EXPECT_TRUE(f.indir->activeSelf() && f.kapat->activeSelf());
  EXPECT_TRUE(f.baslik->enabled());
  EXPECT_FALSE(f.loading->enabled());
  const zep::Rect p = f.resim->getComponent<zep::UiImage>()->pixelInset();
  // Centred across the screen: 182.9 plus half of 914.3 is 640.
  EXPECT_NEAR(p.x, 182.9f, 0.1f);
  EXPECT_NEAR(p.y, 145.0f, 0.1f);
  EXPECT_NEAR(p.width, 914.3f, 0.1f);
  EXPECT_NEAR(p.height, 450.0f, 0.1f);
  // The two buttons, both laid out at x 0 by the fixture, end up on either side of the middle at
  // 640: this one covers 430 to 630, the other 650 to 850, each 10 away from it.
  EXPECT_EQ(f.indir->getComponent<zep::UiImage>()->pixelInset().x, 640 - 210);
  EXPECT_EQ(f.kapat->getComponent<zep::UiImage>()->pixelInset().x, 650);
}

TEST(PromotionScreen, OfflineLoadsTheOtherHomeAndShowsNothing) {
  // Nothing listens on that port, so the probe fails by a refused connection and needs no outside
  // network.
  ScreenFixture f("http://127.0.0.1:" + std::to_string(zep::test::unusedLoopbackPort()) + "/");
  f.frameUntil([&] { return f.h.app().sceneName() == "anasayfaa"; });
  EXPECT_EQ(f.h.app().sceneName(), "anasayfaa");
}

TEST(PromotionScreen, FramesGoOnWhileAProbeAndAFeedHang) {
  // Declared before the fixture so that it is destroyed after it and stays up for as long as the
  // requests may be pending.
  zep::test::SilentServer silent;
  ScreenFixture f(silent.url("/"));
  // This test does not use PromotionFixture, so it resets the static itself; after an earlier
  // dismissal the overlay would not ask for the feed and nothing would hang on it.
  debe::goster = 1;
  f.h.app().device().webSettings().promotionServer = silent.url("");
  auto& menu = f.h.app().createObject("Elemanlar");
  auto& o = f.h.app().createObject("Debe");
  o.addComponent<zep::UiImage>();
  o.addComponent<debe>().elemanlar = &menu;
  using Clock = std::chrono::steady_clock;
  Clock::duration longest{};
  for (int i = 0; i < 30; ++i) {
    const auto t0 = Clock::now();
    // No sleep between frames here: the time measured is the frame's own, and a request that
    // blocked the frame would show up in the longest one.
    f.h.frame();
    longest = std::max(longest, Clock::now() - t0);
  }
  // Together these show that both requests are still pending: the probe has led neither to the
  // screen nor to the other home, and the menu is still hidden behind the overlay.
  EXPECT_FALSE(f.resim->activeSelf());
  EXPECT_FALSE(menu.activeSelf());
  EXPECT_EQ(f.h.app().sceneName(), "promo");
  std::cout << "longest frame while the probe and feed hang: "
            << std::chrono::duration_cast<std::chrono::microseconds>(longest).count() << " us\n";
  EXPECT_LT(longest, std::chrono::milliseconds(250)) << "far under the probe's and feed's bounds";
}

}  // namespace
