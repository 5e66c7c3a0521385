// The front of the game as shipped: the runner opens on the entry screen, a player goes
// entry -> language -> home -> level map -> level -> pause -> home -> entry without a
// missing scene, and the entry, language and home screens keep their touch targets on the
// screen and apart at every size.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/render/text_mesh.h"
#include "game/ads/tanitim.h"
#include "scenes/touch_targets.h"
#include "support/loopback_server.h"

namespace {

using namespace scenes_test;

TEST(MenuScenes, AFirstRunGoesRoundFromTheEntryScreenAndBack) {
  zep::RunOptions o;
  o.scene = "girissayfasitr";  // the first screen of a fresh store (app/main.cpp)
  o.frames = 76;
  const auto r = runScript(o,
                           "3 tap @Menu/Language\n"
                           "8 tap @English\n"
                           "# offline, the promotion screen goes on to the other home menu,\n"
                           "# under the fixed promotion: its close button, then PLAY\n"
                           "12 tap 1102 590\n"
                           "16 tap 1015 531\n"
                           "21 tap @Page1/Level1\n"
                           "41 tap @Level/PauseButton\n"
                           "# the pause screen's \"Main Menu\" button\n"
                           "46 tap 632 276\n"
                           "# the home menu shows at once: the promotion feed fails offline\n"
                           "66 tap @Menu/ToEntry\n");
  ASSERT_EQ(r.code, 0) << r.errors;
  EXPECT_EQ(
      r.report["scenesLoaded"],
      nlohmann::json::array({"girissayfasitr", "dilsectr", "reklamsayfasi", "anasayfaa",
                             "main_menu", "loading", "level_1", "anasayfa", "girissayfasieng"}));
  EXPECT_EQ(r.report["prefs"]["dil"], "eng");
  EXPECT_EQ(r.report["opened"], nlohmann::json::array());
  EXPECT_EQ(r.report["log"],
            nlohmann::json::array(
                {"ortala: offline (Offline: only loopback addresses are fetched in this run)"}));
}

// On a phone, a touch on the fixed promotion opens the promoted app's store page and brings
// the home menu back, and the PLAY button that comes back under the finger is not pressed.
TEST(MenuScenes, ATouchOnTheFixedPromotionOpensItsStorePageOnly) {
  zep::RunOptions o;
  o.scene = "anasayfaa";
  o.frames = 10;
  const auto r = runScript(o, "3 tap 1015 531\n");
  ASSERT_EQ(r.code, 0) << r.errors;
  EXPECT_EQ(r.report["opened"], nlohmann::json::array({game::ads::tanitim::kStoreLink}));
  EXPECT_EQ(r.report["scenesLoaded"], nlohmann::json::array({"anasayfaa"}));
}

TEST(MenuScenes, TheBoardTextTypedOnTheFormIsOnTheBoardNextTime) {
  zep::RunOptions o;
  o.scene = "girissayfasitr";
  o.frames = 30;
  // The form's field is focused by a touch, cleared and typed into; KAYDET saves.
  std::string script = "2 tap @Menu/Board\n";
  script += "6 tap 349 457\n";  // the text field at 1280 x 720: (166, 240), 366 x 45
  for (int f = 8; f < 19; ++f) script += std::to_string(f) + " key backspace down\n";
  script += "19 text Çınar Yolu\n";
  script += "22 tap 349 357\n";  // KAYDET: (166, 343), 366 x 40
  const auto r = runScript(o, script);
  ASSERT_EQ(r.code, 0) << r.errors;
  EXPECT_EQ(r.report["prefs"]["yazi"], "Çınar Yolu");
  EXPECT_EQ(r.report["scenesLoaded"],
            nlohmann::json::array({"girissayfasitr", "yaziyaz", "girissayfasitr"}));

  ContentHarness m("yaziyaz");
  m.h.prefs().setString("yazi", "Çınar Yolu");
  m.app().loadSceneNow("yaziyaz");
  m.h.frame();
  EXPECT_EQ(m.h.object("Pano").getComponent<zep::TextMesh>()->text, "Çınar Yolu");
}

TEST(MenuScenes, EntryLanguageAndHomeScreensKeepTheirTargetsApart) {
  const struct {
    const char* scene;
    std::vector<std::string> targets;
    bool banner;
  } screens[] = {
      {"girissayfasitr", {"Menu/Play", "Menu/Language", "Menu/Market", "Menu/Board"}, false},
      {"girissayfasieng", {"Menu/Play", "Menu/Language", "Menu/Market", "Menu/Board"}, false},
      {"dilsectr", {"English", "Turkish", "Back"}, false},
      {"dilseceng", {"English", "Turkish", "Back"}, false},
      {"anasayfa", {"Menu/Start", "Menu/Free", "Menu/More", "Menu/Exit", "Menu/ToEntry"}, true},
  };
  for (const auto& screen : screens)
    for (const auto& s : kScreens) {
      SCOPED_TRACE(std::string(screen.scene) + " " + sizeName(s));
      auto m = openOn(screen.scene, s);
      // The home menu is hidden under the promotion until its feed fails (nothing listens).
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
      while (shownTargets(*m, screen.targets).size() < screen.targets.size() &&
             std::chrono::steady_clock::now() < until)
        m->h.frame();
      auto shown = shownTargets(*m, screen.targets);
      EXPECT_EQ(shown.size(), screen.targets.size());
      if (screen.banner) shown.push_back(bottomBanner(s.W, s.H));
      expectApartOnScreen(shown, s.W, s.H);
    }
}

// The promotion overlays and the promotion screen on every phone size: the close buttons stay
// on the screen (the fixed promotion's picture is wider than a portrait screen) and bring the
// menu back without opening anything; online, the promotion screen's two buttons stand apart
// under its picture and its back button leads to the home menu.
TEST(MenuScenes, PromotionOverlaysAndScreenFitEverySize) {
  zep::test::LoopbackServer probe;
  probe.http().Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("ok", "text/plain");
  });
  for (const auto& s : kScreens) {
    SCOPED_TRACE(sizeName(s));
    auto home = openOn("anasayfaa", s);
    const zep::GuiDraw* close = nullptr;
    for (const auto& d : home->h.gui())
      if (d.kind == "imageButton" && d.texture == "BotonKapat") close = &d;
    ASSERT_NE(close, nullptr);
    const zep::Rect r = close->rect;
    expectApartOnScreen({{"close", fromGui(r, s.H)}}, s.W, s.H);
    EXPECT_FALSE(home->h.object("Menu").activeSelf());
    home->h.tap({r.x + r.width / 2, static_cast<float>(s.H) - (r.y + r.height / 2)});
    EXPECT_TRUE(home->h.object("Menu").activeSelf());
    EXPECT_TRUE(home->app().device().opened().empty());

    ContentHarness screen("reklamsayfasi");
    screen.h.width = s.W;
    screen.h.height = s.H;
    screen.app().device().webSettings().probeAddress = probe.url("/");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!screen.h.object("Picture").activeSelf() && std::chrono::steady_clock::now() < until)
      screen.h.frame();
    screen.h.frame(2);  // the layout settles from the second frame on
    ASSERT_TRUE(screen.h.object("Picture").activeSelf());
    auto shown = shownTargets(screen, {"Download", "Close"});
    ASSERT_EQ(shown.size(), 2u);
    shown.push_back({"picture", screen.image("Picture").screenRect(s.W, s.H)});
    expectApartOnScreen(shown, s.W, s.H);
    screen.tap("Close");
    EXPECT_EQ(screen.app().sceneName(), "anasayfa");
  }
}

}  // namespace

namespace {

// Every screen that draws with the GUI's shared skin sets the sizes it draws with: opened
// after any other such screen, its texts have the sizes they have when it is opened first.
TEST(MenuScenes, EachGuiScreenDrawsItsTextsAtItsOwnSizes) {
  const struct Screen {
    const char* scene;
    bool paused;   // with the pause screen open
    bool closing;  // with the fixed promotion over it closed (its close button)
  } screens[] = {{"anasayfaa", false, true}, {"yaziyaz", false, false}, {"level_1", true, false}};
  auto settle = [](ContentHarness& m, const Screen& s) {
    m.h.frame(2);
    if (s.closing) {
      m.h.tap({1102, 590});
      m.h.frame(2);
    }
    if (!s.paused) return;
    m.h.keyDown(zep::Key::Escape);
    m.h.frame();
    m.h.keyUp(zep::Key::Escape);
    m.h.frame(2);
  };
  auto sizes = [](ContentHarness& m) {
    std::vector<std::string> out;
    for (const zep::GuiDraw& d : m.h.gui())
      if (!d.text.empty()) out.push_back(d.kind + " " + d.text + " " + std::to_string(d.fontSize));
    return out;
  };
  for (const Screen& b : screens) {
    ContentHarness first(b.scene);
    settle(first, b);
    const std::vector<std::string> own = sizes(first);
    ASSERT_FALSE(own.empty()) << b.scene;
    for (const Screen& a : screens) {
      if (&a == &b) continue;
      ContentHarness m(a.scene);
      settle(m, a);
      m.h.app().loadScene(b.scene);
      m.h.frame();
      settle(m, b);
      EXPECT_EQ(sizes(m), own) << a.scene << ", then " << b.scene;
    }
  }
}

}  // namespace
