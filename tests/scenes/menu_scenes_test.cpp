// The front of the game as shipped: the runner opens on the entry screen, a player goes
// entry -> language -> home -> level map -> level -> pause -> home -> entry without a
// missing scene, and the entry, language and home screens keep their touch targets on the
// screen and apart at every size.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/render/text_mesh.h"
#include "scenes/touch_targets.h"

namespace {

using namespace scenes_test;

TEST(MenuScenes, AFirstRunGoesRoundFromTheEntryScreenAndBack) {
  zep::RunOptions o;
  o.scene = "girissayfasitr";  // the first screen of a fresh store (app/main.cpp)
  o.frames = 76;
  const auto r = runScript(o,
                           "3 tap @Menu/Language\n"
                           "8 tap @English\n"
                           "# the home menu shows once the promotion feed has failed\n"
                           "20 tap @Menu/Start\n"
                           "25 tap @Page1/Level1\n"
                           "45 tap @Level/PauseButton\n"
                           "# the pause screen's \"Main Menu\" button\n"
                           "50 tap 632 276\n"
                           "70 tap @ToEntry\n");
  ASSERT_EQ(r.code, 0) << r.errors;
  EXPECT_EQ(r.report["scenesLoaded"],
            nlohmann::json::array({"girissayfasitr", "dilsectr", "anasayfa", "main_menu", "loading",
                                   "level_1", "anasayfa", "girissayfasieng"}));
  EXPECT_EQ(r.report["prefs"]["dil"], "eng");
  EXPECT_EQ(r.report["log"], nlohmann::json::array());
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
      {"anasayfa", {"Menu/Start", "Menu/Free", "Menu/More", "Menu/Exit", "ToEntry"}, true},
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

}  // namespace
