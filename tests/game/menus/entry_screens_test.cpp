// The entry screen's buttons and the board-text form: which scene each language choice
// leads to, presses per touch, the editor's mouse, and the board text's limit of 13
// characters (not bytes), kept across a restart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/render/text_mesh.h"
#include "engine/ui/ui_image.h"
#include "game/menus/girissayfasi.h"
#include "game/menus/yaziyaz.h"
#include "support/harness.h"
#include "support/scene_exit_probe.h"

namespace {

using namespace game::menus;

// One button of the chosen kind, 100 by 100 pixels in the corner, wired to the objects it hides or
// shows. The button is a child of the menu object, so hiding the menu takes the button with it.
// The scenes it can lead to are registered empty, because the tests look at nothing but their
// names.
struct EntryButton {
  zep::test::Harness h;
  girissayfasi* button = nullptr;
  zep::SceneObject *truck = nullptr, *menu = nullptr;
  zep::UiImage* loading = nullptr;

  EntryButton(Botonn kind, zep::AppConfig config = zep::test::testConfig()) : h(config) {
    for (const char* s : {"main_menu", "dilseceng", "dilsectr", "yaziyaz"})
      h.app().registerScene(s, [](zep::App&) {});
    truck = &h.app().createObject("Truck");
    menu = &h.app().createObject("Menu");
    loading = &h.app().createObject("Loading").addComponent<zep::UiImage>();
    // Starts disabled, so finding it enabled later can only come from the press.
    loading->setEnabled(false);
    auto& o = h.app().createObject("Button", menu);
    o.addComponent<zep::UiImage>().setPixelInset({0, 0, 100, 100});
    button = &o.addComponent<girissayfasi>();
    button->tipoBotonn = kind;
    button->kamyon = truck;
    button->menu = menu;
    button->yuklen = loading;
    // Lets the button start before a test touches it.
    h.frame();
  }
};

// The match is exact: "eng" alone leads to dilseceng, while a missing key, another language and
// the upper-case "ENG" end at dilsectr.
TEST(EntryButtons, TheLanguageButtonPicksTheLanguageScreenByTheStoredLanguage) {
  const struct {
    const char* dil;  // nullptr: never stored
    const char* scene;
  } cases[] = {{nullptr, "dilsectr"}, {"eng", "dilseceng"},  {"tr", "dilsectr"},
               {"ru", "dilsectr"},    {"alman", "dilsectr"}, {"ENG", "dilsectr"}};
  for (const auto& c : cases) {
    EntryButton b(Botonn::ayar);
    // For nullptr the key is left absent instead of being written empty, so the first case covers
    // a first run.
    if (c.dil) b.h.prefs().setString("dil", c.dil);
    b.h.tap({50, 50});
    EXPECT_EQ(b.h.app().sceneName(), c.scene) << (c.dil ? c.dil : "none");
  }
}

// The frame of the press ends with the loading picture in place of the screen, and that
// frame is drawn before the scene changes (at the end of the next one).
TEST(EntryButtons, PlayShowsTheLoadingPictureForADrawnFrameInPlaceOfTheScreen) {
  for (const Botonn kind : {Botonn::oyna, Botonn::ayar}) {
    EntryButton b(kind);
    const std::string entry = b.h.app().sceneName();
    // Each flag starts as the opposite of what is expected below, so a probe that was never called
    // fails the test.
    bool truck = true, menu = true, loading = false;
    b.h.app().createObject("Probe").addComponent<zep::test::SceneExitProbe>().look = [&] {
      truck = b.truck->activeSelf();
      menu = b.menu->activeSelf();
      loading = b.loading->enabled();
    };
    // The touch is driven by hand rather than with a tap, because the state between the press
    // frame and the scene change has to be seen.
    b.h.touchBegin(0, {50, 50});
    b.h.frame();
    EXPECT_EQ(b.h.app().sceneName(), entry) << "the scene went before its frame was drawn";
    EXPECT_TRUE(b.loading->enabled());
    EXPECT_FALSE(b.truck->activeSelf());
    b.h.touchEnd(0);
    b.h.frame();
    EXPECT_EQ(b.h.app().sceneName(), kind == Botonn::oyna ? "main_menu" : "dilsectr");
    EXPECT_FALSE(truck);
    EXPECT_FALSE(menu);
    EXPECT_TRUE(loading);
  }
}

// Two fingers landing in the same frame count as two presses, so the store page opens twice.
TEST(EntryButtons, EveryFingerIsAPressAndTheBoardButtonOpensTheForm) {
  EntryButton market(Botonn::market);
  market.h.app().device().webSettings().phoneStoreHost = "https://phone.test";
  market.h.app().device().webSettings().publisherName = "Brim Toft";
  market.h.touchBegin(0, {10, 10});
  market.h.touchBegin(1, {90, 90});
  market.h.frame();
  // The vector constructor with a count gives two equal entries. The space in the publisher name
  // has to arrive as %20.
  EXPECT_EQ(market.h.app().device().opened(),
            std::vector<std::string>(
                2, "https://phone.test/tr-TR/store/publishers?publisherId=Brim%20Toft"));

  EntryButton board(Botonn::arka);
  board.h.tap({50, 50});
  EXPECT_EQ(board.h.app().sceneName(), "yaziyaz");
}

// The tap comes first and must load nothing, which shows that the later scene change is the
// mouse's doing. Unlike play, this button has switched scene after a single frame.
TEST(EntryButtons, TheEditorOnWindowsUsesTheMouseAndIgnoresTouches) {
  zep::AppConfig editor = zep::test::testConfig();
  editor.platform = zep::Platform::EditorWindows;
  EntryButton b(Botonn::arka, editor);
  b.h.tap({50, 50});
  EXPECT_TRUE(b.h.app().scenesLoaded().empty());
  b.h.mouseMove({50, 50});
  b.h.mouseButton(0, true);
  b.h.frame();
  EXPECT_EQ(b.h.app().sceneName(), "yaziyaz");
}

// The form in a scene of its own, with the entry screens to go back to.
struct BoardForm {
  // The scene is registered as a builder, so each load makes a fresh board and form while the
  // preferences of the same app live on. "scene text" marks a board that the form has not written
  // to.
  zep::test::Harness h;
  explicit BoardForm(zep::AppConfig config = zep::test::testConfig()) : h(config) {
    for (const char* s : {"girissayfasieng", "girissayfasitr"})
      h.app().registerScene(s, [](zep::App&) {});
    h.app().registerScene("yaziyaz", [](zep::App& app) {
      auto& board = app.createObject("Pano").addComponent<zep::TextMesh>();
      board.text = "scene text";
      app.createObject("Form").addComponent<yaziyaz>().pano = &board;
    });
    h.app().loadSceneNow("yaziyaz");
    h.frame();
  }
  // Looked up by name on each call, because reloading the scene replaces the object.
  yaziyaz& form() { return *h.object("Form").getComponent<yaziyaz>(); }
  std::string board() { return h.object("Pano").getComponent<zep::TextMesh>()->text; }
  // Gives the first control of that kind from the last repaint. The reference points into the
  // repaint's list, so take what is needed from it before running another frame.
  const zep::GuiDraw& control(std::string_view kind) {
    for (const auto& d : h.gui())
      if (d.kind == kind) return d;
    ADD_FAILURE() << "no " << kind;
    return h.gui().front();
  }
  void tapGui(std::string_view kind) {
    // GUI rectangles measure y from the top and touches from the bottom, hence the flip. On a 720
    // pixel high screen the text field at y 240, 45 high, has its centre at 262.5 and is touched
    // at 457.5.
    const glm::vec2 c = control(kind).rect.center();
    h.tap({c.x, static_cast<float>(h.height) - c.y});
  }
  // Focuses the field, clears it with backspaces and types `text`.
  void type(std::string_view text) {
    tapGui("textField");
    // Twenty presses outnumber the longest text the tests leave in the field. Each has its own key
    // down, frame and key up, so that it counts as a separate press.
    for (int i = 0; i < 20; ++i) {
      h.keyDown(zep::Key::Backspace);
      h.frame();
      h.keyUp(zep::Key::Backspace);
    }
    h.typeText(text);
    h.frame();
  }
};

// The numbers belong to a 1280 by 720 screen: the box starts at a tenth of the width and is a
// third of it wide, 426.7. With nothing stored the field holds the 11 character default, hence
// "11/13", and the board keeps its scene text.
TEST(BoardText, TheFormSitsWhereTheScreenPutsIt) {
  BoardForm f;
  EXPECT_EQ(f.form().login, "Baba Yorgun");
  EXPECT_EQ(f.board(), "scene text");
  const zep::Rect box = f.control("box").rect, field = f.control("textField").rect;
  EXPECT_EQ(box.x, 128);
  EXPECT_EQ(box.y, 216);
  EXPECT_NEAR(box.width, 426.7f, 0.1f);
  EXPECT_EQ(box.height, 240);
  EXPECT_NEAR(field.x, 166, 0.1f);
  EXPECT_EQ(field.y, 240);
  EXPECT_NEAR(field.width, 365.7f, 0.1f);
  EXPECT_EQ(field.height, 45);
  EXPECT_EQ(f.control("label").rect.y, 300);
  EXPECT_NEAR(f.control("button").rect.y, 342.9f, 0.1f);
  EXPECT_EQ(f.control("label").text, "11/13");
}

// Tests both sides of the limit in one visit. The refused press must leave the scene, the stored
// text and the board as they were, so the same form can be corrected and saved.
TEST(BoardText, ThirteenCharactersAreSavedAFourteenthIsRefused) {
  BoardForm f;
  f.type("ABCDEFGHIJKLMN");
  EXPECT_EQ(f.control("label").text, "14/13  En fazla 13 Karekter !");
  f.tapGui("button");
  EXPECT_EQ(f.h.app().sceneName(), "yaziyaz");
  EXPECT_EQ(f.h.prefs().getString("yazi"), "");
  EXPECT_EQ(f.h.log().lines().back(), "en fazla 14 karekter");
  EXPECT_EQ(f.board(), "scene text");

  f.tapGui("textField");  // the press on the button took the focus away
  // One backspace drops the N, which leaves exactly 13 characters.
  f.h.keyDown(zep::Key::Backspace);
  f.h.frame();
  EXPECT_EQ(f.control("label").text, "13/13");
  f.tapGui("button");
  EXPECT_EQ(f.h.prefs().getString("yazi"), "ABCDEFGHIJKLM");
  // No language is stored here, so the form returns to girissayfasitr.
  EXPECT_EQ(f.h.app().sceneName(), "girissayfasitr");
}

TEST(BoardText, TurkishLettersCountAsCharactersAndTheTextSurvivesARestart) {
  const auto path = std::filesystem::path(testing::TempDir()) /
                    ("zepholt_board_" + std::to_string(getpid()) + ".sqlite");
  std::filesystem::remove(path);
  zep::AppConfig config = zep::test::testConfig();
  config.inMemoryPrefs = false;
  config.prefsPath = path.string();
  // Most of these letters take two bytes in UTF-8, so a limit counted in bytes would refuse the
  // text.
  const std::string turkish = "Çağrı Öğüşİıö";  // 13 characters, 22 bytes
  ASSERT_EQ(characterCount(turkish), 13u);
  {
    // The block ends the first app before the second opens the same file, which is what makes this
    // a restart.
    BoardForm f(config);
    f.h.prefs().setString("dil", "eng");
    f.type(turkish);
    EXPECT_EQ(f.control("label").text, "13/13");
    f.tapGui("button");
    EXPECT_EQ(f.h.app().sceneName(), "girissayfasieng");
  }
  {
    BoardForm again(config);
    EXPECT_EQ(again.form().login, turkish);
    EXPECT_EQ(again.board(), turkish);
  }
  std::filesystem::remove(path);
}

// Typing nothing after the backspaces leaves an empty field. The key is still written, so the next
// visit has to treat an empty value like a missing one and fall back to the default text.
TEST(BoardText, AnEmptyTextIsSavedAndCountsAsNoneOnTheNextVisit) {
  BoardForm f;
  f.type("");
  EXPECT_EQ(f.control("label").text, "0/13");
  f.tapGui("button");
  EXPECT_EQ(f.h.app().sceneName(), "girissayfasitr");
  EXPECT_TRUE(f.h.prefs().hasKey("yazi"));
  f.h.app().loadSceneNow("yaziyaz");
  f.h.frame();
  EXPECT_EQ(f.form().login, "Baba Yorgun");
  EXPECT_EQ(f.board(), "scene text");
}

}  // namespace
