// The house advertising network: loads prepared on the worker thread reach the game only
// through the polled loaded state and queued banner events on the main thread, after the
// latency on the unscaled clock; interstitials cover the screen until closed; banners sit
// at their edge, keep their visibility across scenes, and report failures.
#include "engine/ads/house_ad_network.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/ad_request.h"
#include "engine/ads/ad_settings.h"
#include "engine/ads/ads.h"
#include "support/harness.h"
#include "support/scratch_dir.h"

namespace {

// A game button drawn where the interstitial's close button sits.
class UnderCloseButton : public zep::Behaviour {
  ZEP_COMPONENT(UnderCloseButton)
 public:
  // Points at a counter owned by the test; it must be set before a press arrives, since the press
  // writes through it.
  int* presses = nullptr;
  void onGui(zep::Gui& gui) override {
    // Asks the network for the rectangle, so this button lies exactly under the advert's own at
    // the 1280 x 720 screen the tests use.
    if (gui.button(zep::HouseAdNetwork::closeButtonRect(1280, 720), "game")) ++*presses;
  }
};
ZEP_REGISTER(UnderCloseButton, "TestUnderCloseButton") {}

// What the game's own code sees of input each frame.
class InputProbe : public zep::Behaviour {
  ZEP_COMPONENT(InputProbe)
 public:
  // Running totals that are not reset, so a test can check both that input was withheld and that
  // it was not delivered late.
  int touchesBegun = 0, clicks = 0, keys = 0;
  void update() override {
    const zep::Input& in = world().input();
    // Counts the Began phase alone, so a touch lasting several frames counts once.
    for (const zep::Touch& t : in.touches())
      if (t.phase == zep::TouchPhase::Began) ++touchesBegun;
    if (in.mouseButtonDown(0)) ++clicks;
    if (in.keyDown(zep::Key::Space)) ++keys;
  }
};
ZEP_REGISTER(InputProbe, "TestAdsInputProbe") {}

// A harness app with its advert system and two empty scenes. The harness is declared first because
// the two references after it are taken from its app, and it must outlive them.
struct AdsFixture {
  zep::test::Harness h;
  zep::Ads& ads = h.app().system<zep::Ads>();
  zep::HouseAdNetwork& house = *ads.houseNetwork();

  explicit AdsFixture(float latency = 0.5f) {
    // Set before a test can ask for a load. Zero makes a load due at the next poll; other values
    // are seconds on the unscaled clock.
    house.settings().latencySeconds = latency;
    h.app().registerScene("a", [](zep::App&) {});
    h.app().registerScene("b", [](zep::App&) {});
    h.app().loadSceneNow("a");
  }
  // Frames until `done` holds, at most `limit` of them; the count it took.
  template <class Pred>
  int framesUntil(Pred done, int limit = 120) {
    // The frame runs before the check, so success gives at least 1. Callers rely on -1 for a
    // timeout failing both `== 1` and `> 0`.
    for (int n = 1; n <= limit; ++n) {
      h.frame();
      if (done()) return n;
    }
    return -1;
  }
  // Finds the first draw of a kind, with an empty text matching whatever the draw says. The result
  // points into the harness's draw list, so read it before running more frames.
  const zep::GuiDraw* drawn(const std::string& kind, const std::string& text = {}) {
    for (const auto& d : h.gui())
      if (d.kind == kind && (text.empty() || d.text == text)) return &d;
    return nullptr;
  }
  // A tap on a GUI rectangle (top-left origin) through the first touch.
  void tapGui(zep::Rect r) {
    // GUI y grows downwards and touch y upwards, so the centre is flipped. On a 720-high screen
    // {100, 100, 10, 10} is tapped at (105, 615).
    h.tap({r.x + r.width / 2, static_cast<float>(h.height) - (r.y + r.height / 2)});
  }
};

// Records the thread each banner event arrives on, and its message.
struct EventLog {
  std::vector<std::string> events;
  std::vector<std::thread::id> threads;
  // Hooks the five banner events to one recorder. The handlers keep this log's address, so it must
  // stay in place for as long as the banner can raise events.
  void wire(zep::BannerView& b) {
    auto note = [this](const char* what) {
      return [this, what](zep::BannerView&, const zep::AdEventArgs& a) {
        // An event with a message is stored as "failed: Nothing to show", one without as the bare
        // word, so tests can compare whole lists.
        events.push_back(a.message.empty() ? what : std::string(what) + ": " + a.message);
        threads.push_back(std::this_thread::get_id());
      };
    };
    b.onAdLoaded.add(note("loaded"));
    b.onAdFailedToLoad.add(note("failed"));
    b.onAdOpening.add(note("opening"));
    b.onAdClosed.add(note("closed"));
    b.onAdLeavingApplication.add(note("leaving"));
  }
};

TEST(HouseAds, AnInterstitialLoadsAfterTheLatencyOnlyThroughThePolledState) {
  // Half a second is long enough to tell the worker finishing from the game being told.
  AdsFixture f(0.5f);
  auto ad = f.house.createInterstitial("unit-i");
  EXPECT_EQ(ad->adUnitId(), "unit-i");
  ad->loadAd(zep::AdRequestBuilder().build());
  EXPECT_FALSE(ad->isLoaded()) << "loading returns at once";
  // Waits for the worker, which rules out a slow thread as the reason for the next check's result.
  f.house.flush();  // the worker has finished; the game still sees nothing until a poll
  EXPECT_FALSE(ad->isLoaded());
  // 0.5 s at 60 frames a second, counted from the frame of the load call.
  const int frames = f.framesUntil([&] { return ad->isLoaded(); });
  // 0.5 s x 60 = 30 frames; the two extra allow for the frame of the call and for rounding.
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 32);
  EXPECT_EQ(f.house.loadsInFlight(), 0u);
}

TEST(HouseAds, LoadsGoOnWhileTheGameClockIsHeld) {
  AdsFixture f(0.2f);
  // Scaled time now stands still, so a latency measured on it would not run out.
  f.h.app().time().setTimeScale(0);
  auto ad = f.house.createInterstitial("unit-i");
  ad->loadAd(zep::AdRequestBuilder().build());
  // 0.2 s is about 12 frames, well inside the limit of 30; a timeout would return -1 and fail.
  EXPECT_GT(f.framesUntil([&] { return ad->isLoaded(); }, 30), 0);
}

TEST(HouseAds, AShownInterstitialCoversTheScreenUntilItsCloseButtonIsPressed) {
  AdsFixture f(0);
  auto ad = f.house.createInterstitial("unit-i");
  ad->show();  // nothing loaded: nothing shown
  f.h.frame();
  EXPECT_FALSE(ad->isShowing());
  ad->loadAd(zep::AdRequestBuilder().build());
  // With no latency the first poll must deliver. The assertion stops the test here, as the rest
  // needs a loaded advert.
  ASSERT_EQ(f.framesUntil([&] { return ad->isLoaded(); }), 1);
  ad->show();
  EXPECT_TRUE(ad->isShowing());
  EXPECT_FALSE(ad->isLoaded()) << "an advert is shown once";
  EXPECT_EQ(f.house.showingInterstitial(), ad.get());

  // The overlay is set up at the end of one frame and drawn in the next, hence two.
  f.h.frame(2);
  const zep::GuiDraw* cover = f.drawn("imageButton");
  ASSERT_NE(cover, nullptr);
  // The cover is an image button rather than a plain texture, so it takes presses over the whole
  // screen.
  EXPECT_EQ(cover->rect, (zep::Rect{0, 0, 1280, 720}));
  EXPECT_TRUE(cover->image.present());
  ASSERT_NE(f.drawn("button", "X"), nullptr);

  f.tapGui({100, 100, 10, 10});  // the advert itself takes the press; it stays
  f.h.app().loadScene("b");      // and it stays over a scene change
  f.h.frame(2);
  EXPECT_TRUE(ad->isShowing());
  ASSERT_NE(f.drawn("imageButton"), nullptr);

  f.tapGui(zep::HouseAdNetwork::closeButtonRect(1280, 720));
  // Closing takes effect with the tap itself; the frame after it is for removing the overlay.
  EXPECT_FALSE(ad->isShowing());
  f.h.frame();
  // The test scenes draw nothing of their own, so an empty list means that the cover and its
  // button are both gone.
  EXPECT_TRUE(f.h.gui().empty());
  EXPECT_EQ(f.h.app().find(zep::Ads::kOverlayName), nullptr) << "no overlay once nothing shows";
}

TEST(HouseAds, AShownInterstitialStaysWhenTheGameLetsGoOfIt) {
  AdsFixture f(0);
  auto ad = f.house.createInterstitial("unit-i");
  ad->loadAd(zep::AdRequestBuilder().build());
  f.h.frame();
  ad->show();
  // Assigning drops the test's shared pointer to the advert on screen, so the network has to hold
  // its own.
  ad = f.house.createInterstitial("unit-i");  // the next request takes the game's handle
  f.h.frame(3);
  // The new handle was neither loaded nor shown, so what is showing here can only be the first
  // advert.
  EXPECT_NE(f.house.showingInterstitial(), nullptr);
  EXPECT_NE(f.drawn("imageButton"), nullptr);
  // The result tells whether there was something to close: true for the first call, false once the
  // screen is free.
  EXPECT_TRUE(f.house.closeInterstitial());
  EXPECT_FALSE(f.house.closeInterstitial());
}

TEST(HouseAds, TheInterstitialStandsAboveEveryGameControl) {
  AdsFixture f(0);
  int gamePresses = 0;
  // The game's button exists before the advert is shown and covers the same spot, so the two
  // compete for one press.
  f.h.app().createObject("GameButton").addComponent<UnderCloseButton>().presses = &gamePresses;
  auto ad = f.house.createInterstitial("unit-i");
  ad->loadAd(zep::AdRequestBuilder().build());
  f.h.frame();
  ad->show();
  f.h.frame();
  // The tap must end at the advert. If it also fell through, the game would count a press the
  // player meant for the X.
  f.tapGui(zep::HouseAdNetwork::closeButtonRect(1280, 720));
  EXPECT_FALSE(ad->isShowing());
  EXPECT_EQ(gamePresses, 0);
  // The same point again, to show that the first zero came from the advert and not from a tap that
  // missed the game's button.
  f.tapGui(zep::HouseAdNetwork::closeButtonRect(1280, 720));
  EXPECT_EQ(gamePresses, 1) << "with the advert gone the game's button works again";
}

TEST(HouseAds, WhileAnInterstitialIsUpTheGameGetsNoInput) {
  AdsFixture f(0);
  auto& probe = f.h.app().createObject("Probe").addComponent<InputProbe>();
  // Sends a touch, a mouse press and a key, then releases the last two. Without the release a
  // second call would give no new down edge for the probe to count.
  auto press = [&] {
    f.h.tap({640, 360});
    f.h.mouseButton(0, true);
    f.h.keyDown(zep::Key::Space);
    f.h.frame();
    f.h.mouseButton(0, false);
    f.h.keyUp(zep::Key::Space);
    f.h.frame();
  };
  auto ad = f.house.createInterstitial("unit-i");
  ad->loadAd(zep::AdRequestBuilder().build());
  f.h.frame();
  ad->show();
  f.h.frame();
  press();
  // The counters only grow, so a sum of zero means that each one is zero.
  EXPECT_EQ(probe.touchesBegun + probe.clicks + probe.keys, 0);
  f.tapGui(zep::HouseAdNetwork::closeButtonRect(1280, 720));  // the GUI still gets the pointer
  EXPECT_FALSE(ad->isShowing());
  // The touch that closes the advert belongs to the advert, so the game must not see it begin
  // either.
  EXPECT_EQ(probe.touchesBegun, 0);
  press();
  // Exactly one of each: the earlier presses were discarded, not kept back until the advert
  // closed.
  EXPECT_EQ(probe.touchesBegun, 1);
  EXPECT_EQ(probe.clicks, 1);
  EXPECT_EQ(probe.keys, 1);
}

TEST(HouseAds, ALaterLoadReplacesOneStillInFlight) {
  AdsFixture f(0.1f);
  auto banner = f.house.createBanner("unit-b", zep::AdSize::SmartBanner, zep::AdPosition::Bottom);
  EventLog log;
  log.wire(*banner);
  banner->loadAd(zep::AdRequestBuilder().build());
  f.h.frame();
  // The second call comes one frame into a latency of about six, so the first load is still
  // waiting.
  banner->loadAd(zep::AdRequestBuilder().build());
  // Half a second is time for both loads to come due, so a replaced load that still reported would
  // show up as a second "loaded".
  f.h.seconds(0.5f);
  EXPECT_EQ(log.events, std::vector<std::string>{"loaded"});
}

TEST(HouseAds, BannerEventsArriveQueuedOnTheMainThread) {
  AdsFixture f(0);
  auto banner = f.house.createBanner("unit-b", zep::AdSize::SmartBanner, zep::AdPosition::Bottom);
  EventLog log;
  log.wire(*banner);
  banner->loadAd(zep::AdRequestBuilder().build());
  // The worker is done after this, yet its result stays queued until a frame polls it.
  f.house.flush();
  EXPECT_TRUE(log.events.empty()) << "nothing is raised outside the frame's poll";
  f.h.frame();
  EXPECT_EQ(log.events, std::vector<std::string>{"loaded"});

  // The settings are changed between two loads on one banner, so the failure meets a banner that
  // had already loaded.
  f.house.settings().failLoads = true;
  f.house.settings().failMessage = "Nothing to show";
  banner->loadAd(zep::AdRequestBuilder().build());
  f.h.frame();
  EXPECT_EQ(log.events.back(), "failed: Nothing to show");
  // A failed load also clears the loaded state left by the earlier success.
  EXPECT_FALSE(banner->isLoaded());
  // The test runs the frames itself, so its own thread is the main thread the handlers must be
  // called on.
  for (auto id : log.threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(HouseAds, FailingLoadsNeverMakeAnInterstitialReady) {
  AdsFixture f(0);
  f.house.settings().failLoads = true;
  auto ad = f.house.createInterstitial("unit-i");
  ad->loadAd(zep::AdRequestBuilder().build());
  // Several frames, so a failure that was merely reported late could not pass for a load that is
  // still pending.
  f.h.frame(5);
  EXPECT_FALSE(ad->isLoaded());
  // Showing an advert whose load failed is ignored, just as before a first load.
  ad->show();
  EXPECT_FALSE(ad->isShowing());
  // An interstitial has no failure event here; the log line is the trace. "No fill" is the default
  // message, as this test sets none.
  EXPECT_TRUE(f.h.log().contains("Ads: interstitial 'unit-i' failed to load: No fill"));
}

TEST(HouseAds, ABannerShowsAtItsEdgeOnceLoadedAndKeepsItsVisibilityAcrossScenes) {
  AdsFixture f(0.1f);
  auto banner = f.house.createBanner("unit-b", zep::AdSize::SmartBanner, zep::AdPosition::Bottom);
  EXPECT_EQ(banner->size(), zep::AdSize::SmartBanner);
  EXPECT_EQ(banner->position(), zep::AdPosition::Bottom);
  // Shown before it is loaded: the wish is remembered and takes effect when the picture arrives.
  banner->show();
  banner->loadAd(zep::AdRequestBuilder().build());
  // Two frames are about 0.03 s of the 0.1 s latency, so the load cannot be due yet.
  f.h.frame(2);
  // Visibility reports what the game asked for, not whether something is drawn.
  EXPECT_TRUE(banner->isVisible());
  EXPECT_EQ(f.drawn("texture"), nullptr) << "not drawn before it has loaded";
  f.h.seconds(0.2f);
  const zep::GuiDraw* d = f.drawn("texture");
  ASSERT_NE(d, nullptr);
  // The banner is 50 high on a 720 screen, so its top is at 720 - 50 = 670.
  EXPECT_EQ(d->rect, (zep::Rect{0, 670, 1280, 50})) << "full width at the bottom";

  banner->hide();
  // A scene change must not bring back a banner the game has hidden.
  f.h.app().loadScene("b");
  f.h.frame(2);
  EXPECT_FALSE(banner->isVisible());
  EXPECT_EQ(f.drawn("texture"), nullptr);
  // No new load is needed: the picture from before the scene change is still there.
  banner->show();
  f.h.frame(2);  // the overlay comes back at the end of the first frame
  EXPECT_NE(f.drawn("texture"), nullptr);
}

// Checks the placement arithmetic without an app. A smart banner spans the width and takes its
// height from the screen's: 32 at 400, 50 at 720, 90 at 1080. At the bottom, y is the screen
// height less the banner's, as in 400 - 32 = 368 and 1080 - 90 = 990. The fixed 320 x 50 size is
// centred instead: (1280 - 320) / 2 = 480.
TEST(HouseAds, BannerSizesFollowTheScreen) {
  struct Case {
    zep::AdSize size;
    zep::AdPosition position;
    int w, h;
    zep::Rect rect;
  } cases[] = {
      {zep::AdSize::SmartBanner, zep::AdPosition::Bottom, 800, 400, {0, 368, 800, 32}},
      {zep::AdSize::SmartBanner, zep::AdPosition::Bottom, 1920, 1080, {0, 990, 1920, 90}},
      {zep::AdSize::SmartBanner, zep::AdPosition::Top, 1280, 720, {0, 0, 1280, 50}},
      {zep::AdSize::Banner, zep::AdPosition::Bottom, 1280, 720, {480, 670, 320, 50}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(zep::HouseAdNetwork::bannerRect(c.size, c.position, c.w, c.h), c.rect)
        << c.w << "x" << c.h;
}

TEST(HouseAds, TouchingAClickableBannerOpensItsPageAndReportsTheVisit) {
  AdsFixture f(0);
  // Having a page to open is what makes the banner clickable here.
  f.house.settings().clickUrl = "https://example.invalid/house";
  auto banner = f.house.createBanner("unit-b", zep::AdSize::SmartBanner, zep::AdPosition::Bottom);
  EventLog log;
  log.wire(*banner);
  banner->loadAd(zep::AdRequestBuilder().build());
  banner->show();
  f.h.frame(2);
  // Aims at the centre of the rectangle the network computes, so the tap follows the banner if its
  // layout changes.
  f.tapGui(zep::HouseAdNetwork::bannerRect(zep::AdSize::SmartBanner, zep::AdPosition::Bottom, 1280,
                                           720));
  // Events are raised by the poll, so one more frame lets those queued by the tap come out.
  f.h.frame();
  EXPECT_EQ(f.h.app().device().opened(), std::vector<std::string>{"https://example.invalid/house"});
  // The order matters to game code: the visit opens, the application is left, and the closing is
  // reported last.
  EXPECT_EQ(log.events, (std::vector<std::string>{"loaded", "opening", "leaving", "closed"}));
}

// Three banners cover the cases: held but hidden, shown but not held, and neither. Only the last
// may go.
TEST(HouseAds, AHiddenBannerNobodyHoldsIsLetGo) {
  AdsFixture f(0);
  auto kept = f.house.createBanner("unit-b", zep::AdSize::SmartBanner, zep::AdPosition::Bottom);
  kept->hide();
  {
    auto dropped =
        f.house.createBanner("unit-b", zep::AdSize::SmartBanner, zep::AdPosition::Bottom);
    // Being shown is enough to keep it, even after its handle ends with the block.
    dropped->show();
    // Not shown and, after the block, not held, so the network has no reason to keep it.
    auto hidden = f.house.createBanner("unit-b", zep::AdSize::SmartBanner, zep::AdPosition::Bottom);
  }
  // Unused banners are dropped during a frame, not at the moment the handle goes.
  f.h.frame();
  EXPECT_EQ(f.house.bannerCount(), 2u) << "the one shown stays with the network, the held one too";
}

TEST(HouseAds, AdvertsOutlivingTheirNetworkDoNothing) {
  // Declared outside the block so that both handles survive the fixture and its network.
  std::shared_ptr<zep::InterstitialAd> ad;
  std::shared_ptr<zep::BannerView> banner;
  {
    AdsFixture f(0);
    ad = f.house.createInterstitial("unit-i");
    banner = f.house.createBanner("unit-b", zep::AdSize::SmartBanner, zep::AdPosition::Bottom);
    ad->loadAd(zep::AdRequestBuilder().build());  // still in flight when the App goes
  }
  // The network is gone, so these calls must return without reaching for it and leave the state
  // unchanged.
  ad->loadAd(zep::AdRequestBuilder().build());
  ad->show();
  banner->loadAd(zep::AdRequestBuilder().build());
  EXPECT_FALSE(ad->isLoaded());
  EXPECT_FALSE(ad->isShowing());
}

TEST(HouseAds, CreativesComeFromTheContentFolderInTurnWithAGeneratedStandIn) {
  namespace fs = std::filesystem;
  const zep::test::ScratchDir scratch("zepholt_ads");
  const fs::path dir = scratch.path();
  // Each name tests one filter: the kind's prefix, the .png ending, and a file that fits by name
  // but does not decode.
  for (const char* name : {"interstitial_a.png", "banner_1.png", "interstitial_c.jpg", "notes.txt"})
    std::ofstream(dir / name) << "x";  // not pictures
  fs::copy_file(std::string(ZEPHOLT_CONTENT_DIR) + "/textures/BotonLevel1.png",
                dir / "interstitial_b.png");
  // Names come back sorted and without their ending. The undecodable file is still listed, because
  // listing goes by name alone.
  EXPECT_EQ(zep::listHouseCreatives(dir.string(), zep::HouseAdKind::Interstitial),
            (std::vector<std::string>{"interstitial_a", "interstitial_b"}));
  // Decoded where it is made, on the worker.
  const zep::HouseCreative b =
      zep::makeHouseCreative(dir.string(), zep::HouseAdKind::Interstitial, 3, {});
  // The turn wraps round the list: 3 over two files gives 3 mod 2 = 1, the second name. Turn 0
  // below picks the first, which does not decode.
  EXPECT_EQ(b.name, "ads/interstitial_b");
  ASSERT_NE(b.picture, nullptr);
  EXPECT_EQ(b.picture->width, 96);
  // A file that is not a picture shows the stand-in.
  EXPECT_EQ(zep::makeHouseCreative(dir.string(), zep::HouseAdKind::Interstitial, 0, {}).name,
            "house/interstitial");
  const zep::HouseCreative none =
      zep::makeHouseCreative((dir / "missing").string(), zep::HouseAdKind::Banner, 0, {});
  EXPECT_EQ(none.name, "house/banner");
  ASSERT_NE(none.picture, nullptr);
  // Four bytes a pixel with no padding between rows.
  EXPECT_EQ(none.picture->rgba.size(),
            static_cast<size_t>(none.picture->width * none.picture->height * 4));

  // The request's background extra colours the generated picture.
  const auto purple = zep::parseHexColor("9B30FF");
  ASSERT_TRUE(purple.has_value());
  const zep::HouseCreative tinted = zep::makeHouseCreative("", zep::HouseAdKind::Banner, 0, purple);
  // The first pixel holds the colour's three bytes in red, green, blue order.
  EXPECT_EQ(tinted.picture->rgba[0], 0x9B);
  EXPECT_EQ(tinted.picture->rgba[1], 0x30);
  EXPECT_EQ(tinted.picture->rgba[2], 0xFF);
  // Rejected are five and seven digits, letters beyond F, and a # followed by too few digits.
  for (const char* bad : {"", "9B30F", "9B30FFF", "GG0000", "#12345"})
    EXPECT_FALSE(zep::parseHexColor(bad).has_value()) << bad;
  // A leading # is optional, and small letters count as digits.
  EXPECT_TRUE(zep::parseHexColor("#00ff00").has_value());
}

// A slow disk under the advert folder: the worker takes seconds, the frames do not wait.
TEST(HouseAds, PollingNeverWaitsForAStalledWorker) {
  // The worker's function refers to these three, so they are declared before the harness: locals
  // go in reverse order, and the app with its network is destroyed first.
  std::mutex m;
  std::condition_variable wake;
  bool diskBack = false;
  zep::test::Harness h;
  auto network = std::make_unique<zep::HouseAdNetwork>(
      h.app(), ZEPHOLT_CONTENT_DIR, [&](const std::string& dir, const zep::HouseAdWorker::Job& j) {
        std::unique_lock lock(m);
        // Stands in for the stalled disk. The two-second limit lets the test end even if the
        // wake-up is not reached, and the condition covers a wake-up that comes before the wait or
        // for no reason.
        wake.wait_for(lock, std::chrono::seconds(2), [&] { return diskBack; });
        return zep::makeHouseCreative(dir, j.kind, j.turn, j.background);
      });
  // Taken before the pointer is moved; the move changes the owner, not the object's address.
  zep::HouseAdNetwork& house = *network;
  house.settings().latencySeconds = 0;
  // With this off, a poll that finds a due load unfinished goes on without it, which is the
  // behaviour being timed.
  house.settings().waitForDueLoads = false;  // as the window plays
  h.app().system<zep::Ads>().setNetwork(std::move(network));
  h.app().registerScene("a", [](zep::App&) {});
  h.app().loadSceneNow("a");

  auto ad = house.createInterstitial("unit-i");
  ad->loadAd(zep::AdRequestBuilder().build());
  double longest = 0;
  for (int i = 0; i < 30; ++i) {
    // Real time, not the harness's clock, which would not show a blocked frame.
    const auto start = std::chrono::steady_clock::now();
    h.frame();
    longest = std::max(
        longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
  }
  // The limit sits between an ordinary frame and the worker's two seconds: a frame that waited
  // would go far over it, while a slow machine has room.
  EXPECT_LT(longest, 500.0) << "a frame waited for the stalled worker";
  EXPECT_FALSE(ad->isLoaded());
  {
    // The flag changes under the mutex the worker checks it with, so the change cannot slip
    // between its check and its sleep and leave it waiting.
    std::lock_guard lock(m);
    diskBack = true;
  }
  wake.notify_all();
  // Waits for the worker to finish, so the single frame after it is certain to find the result.
  house.flush();
  h.frame();
  EXPECT_TRUE(ad->isLoaded()) << "the first poll after the worker finished delivers it";
}

// The worker lists the advert folder and decodes its pictures: the main thread's texture
// loader is never asked, and a picture only in the advert folder is the one shown.
TEST(HouseAds, PicturesComeFromTheAdvertFolderDecodedOnTheWorker) {
  namespace fs = std::filesystem;
  const zep::test::ScratchDir scratch("zepholt_ads_dir");
  const fs::path content = scratch.path();
  fs::create_directories(content / "ads");
  fs::copy_file(std::string(ZEPHOLT_CONTENT_DIR) + "/textures/BotonLevel1.png",
                content / "ads" / "interstitial_a.png", fs::copy_options::overwrite_existing);
  {
    zep::AppConfig config = zep::test::testConfig();
    // Set before the harness is built, since the app is made from this configuration.
    config.contentDir = content.string();
    zep::test::Harness h(config);
    int mainThreadLoads = 0;
    // Counts requests to the main thread's loader and gives it nothing to return, so a picture
    // that shows up cannot have come through it.
    h.app().textures().setLoader([&](std::string_view) -> std::shared_ptr<const zep::Image> {
      ++mainThreadLoads;
      return nullptr;
    });
    zep::HouseAdNetwork& house = *h.app().system<zep::Ads>().houseNetwork();
    house.settings().latencySeconds = 0;
    h.app().registerScene("a", [](zep::App&) {});
    h.app().loadSceneNow("a");
    auto ad = house.createInterstitial("unit-i");
    ad->loadAd(zep::AdRequestBuilder().build());
    // Flushing before each frame means the poll finds finished work; the count keeps a broken load
    // from looping for ever.
    for (int i = 0; i < 120 && !ad->isLoaded(); ++i) {
      house.flush();
      h.frame();
    }
    ASSERT_TRUE(ad->isLoaded());
    const zep::Texture picture = house.pictureOf(*ad);
    EXPECT_EQ(picture.name(), "ads/interstitial_a");
    ASSERT_TRUE(picture.present());
    EXPECT_EQ(picture.image()->width, 96);
    EXPECT_EQ(mainThreadLoads, 0);
  }
}

TEST(AdRequests, TheBuilderKeepsWhatTheGameAsksFor) {
  const zep::AdRequest r = zep::AdRequestBuilder()
                               .addTestDevice(zep::kSimulatorTestDevice)
                               .addTestDevice("")  // a build without a test device adds none
                               .addTestDevice("SIMULATOR")
                               .addTestDevice("0123456789abcdef0123456789ABCDEF")
                               .addKeyword("game")
                               .setGender(zep::AdGender::Male)
                               .setBirthday(1985, 1, 1)
                               .tagForChildDirectedTreatment(false)
                               .addExtra("color_bg", "000000")
                               .addExtra("color_bg", "9B30FF")
                               .build();
  // Four calls leave two ids in the order given: the blank is skipped and the repeated simulator
  // id is kept once.
  EXPECT_EQ(r.testDevices,
            (std::vector<std::string>{"SIMULATOR", "0123456789abcdef0123456789ABCDEF"}));
  EXPECT_EQ(r.keywords, std::vector<std::string>{"game"});
  EXPECT_EQ(r.gender, zep::AdGender::Male);
  EXPECT_EQ(r.birthday, (zep::AdDate{1985, 1, 1}));
  // An explicit false is stored as an answer, distinct from the unset value checked further down.
  EXPECT_EQ(r.childDirected, false);
  ASSERT_NE(r.extra("color_bg"), nullptr);
  // The second value under a key replaces the first, so a single extra remains.
  EXPECT_EQ(*r.extra("color_bg"), "9B30FF");
  EXPECT_EQ(r.extras.size(), 1u);
  // A key that was not added gives null, so callers test the pointer before reading it.
  EXPECT_EQ(r.extra("color_fg"), nullptr);

  const zep::AdRequest plain = zep::AdRequestBuilder().build();
  EXPECT_TRUE(plain.testDevices.empty());
  EXPECT_FALSE(plain.childDirected.has_value()) << "says nothing unless told";
  EXPECT_FALSE(plain.birthday.has_value());
}

TEST(AdRequests, TestDeviceIdsAreThirtyTwoHexDigits) {
  // Digits may mix small and capital letters.
  EXPECT_TRUE(zep::isTestDeviceId("0123456789abcdef0123456789ABCDEF"));
  // The long ones miss narrowly: 31 digits, 33 digits, and 32 characters ending in a G. The
  // simulator's name is no device id, although the builder accepts it.
  for (const char* bad : {"", "SIMULATOR", "0123456789abcdef0123456789ABCDE",
                          "0123456789abcdef0123456789ABCDEF0", "0123456789abcdef0123456789ABCDEG"})
    EXPECT_FALSE(zep::isTestDeviceId(bad)) << bad;
}

}  // namespace
