// The home menus: where the immediate-mode buttons sit and what each opens, the pulsing
// icon's cycle, the textured menu's touch tests (every test for every new touch, nothing
// for a held one, nothing off the phone), the back buttons and the layout choice by height.
#include <gtest/gtest.h>

#include "engine/ui/ui_image.h"
#include "game/menus/anasayfa_immediate.h"
#include "game/menus/anasayfa_textured.h"
#include "game/menus/anasayfaasil.h"
#include "game/menus/back_buttons.h"
#include "game/menus/telefonmenu.h"
#include "support/harness.h"
#include "support/scene_exit_probe.h"

namespace {

using namespace game::menus;

// Clicks the GUI button captioned `text` of the last repaint (top-left rectangles).
void clickGui(zep::test::Harness& h, std::string_view text) {
  // The first control with the caption is tapped, after flipping y from the GUI's top-left origin
  // to the touch origin at the bottom. The function returns right after the tap, because the tap's
  // frames repaint the list this loop walks.
  for (const auto& d : h.gui())
    if (d.text == text) {
      const glm::vec2 c = d.rect.center();
      h.tap({c.x, static_cast<float>(h.height) - c.y});
      return;
    }
  ADD_FAILURE() << "no button " << text;
}

// The result points into the last repaint's list, so look the control up again after each frame.
// It is null when no control has the caption.
const zep::GuiDraw* guiControl(zep::test::Harness& h, std::string_view text) {
  for (const auto& d : h.gui())
    if (d.text == text) return &d;
  return nullptr;
}

// The expected places are fractions of 1280 by 720: x is 1280 / 1.6 = 800, the width 720 / 1.9 =
// 378.9 and the height 720 / 8 = 90. The y values count from the top.
TEST(ImmediateHome, ButtonsFollowTheScreenAndEachOpensItsPlace) {
  zep::test::Harness h;
  h.app().device().webSettings().webStoreHost = "https://store.test";
  h.app().registerScene("main_menu", [](zep::App&) {});
  auto& menu = h.app().createObject("Home").addComponent<immediate::anasayfa>();
  EXPECT_EQ(menu.hangidil, "eng");
  h.frame();
  const struct {
    const char* caption;
    float y;
  } rows[] = {{"PLAY", 144}, {"ZEPHOLT", 276.9f}, {"MORE", 406.8f}, {"EXIT", 533.3f}};
  for (const auto& r : rows) {
    const zep::GuiDraw* d = guiControl(h, r.caption);
    ASSERT_NE(d, nullptr) << r.caption;
    EXPECT_FLOAT_EQ(d->rect.x, 800);
    EXPECT_NEAR(d->rect.y, r.y, 0.1f) << r.caption;
    EXPECT_NEAR(d->rect.width, 378.9f, 0.1f);
    EXPECT_FLOAT_EQ(d->rect.height, 90);
    EXPECT_EQ(d->fontSize, 40);
    EXPECT_EQ(d->backgroundColor, zep::Color::black());
  }
  // PLAY is pressed last because it leaves the scene that holds the other buttons. EXIT merely
  // records a quit request here, so the app can go on running afterwards.
  clickGui(h, "ZEPHOLT");
  clickGui(h, "MORE");
  EXPECT_EQ(h.app().device().opened(),
            (std::vector<std::string>{"market://details?id=com.quenlab.zepholt",
                                      "https://store.test/store/apps/developer?id=brimtoft"}));
  clickGui(h, "EXIT");
  EXPECT_TRUE(h.app().device().quitRequested());
  h.frame();
  clickGui(h, "PLAY");
  EXPECT_EQ(h.app().sceneName(), "main_menu");
  EXPECT_EQ(h.app().scenesLoaded().back(), "main_menu");
}

// The size is a 32nd of the width, cut to a whole number: 1000 / 32 = 31.25 gives 31, while 800
// and 1280 divide evenly.
TEST(ImmediateHome, FontSizeDropsTheFraction) {
  for (const auto& [W, font] : {std::pair{800, 25}, {1280, 40}, {1000, 31}}) {
    zep::test::Harness h;
    h.width = W;
    h.app().createObject("Home").addComponent<immediate::anasayfa>();
    h.frame();
    ASSERT_NE(guiControl(h, "PLAY"), nullptr);
    EXPECT_EQ(guiControl(h, "PLAY")->fontSize, font) << W;
  }
}

TEST(PulsingHome, WholePixelButtonsAndAnIconThatPulsesEverySeventyTwoFrames) {
  zep::test::Harness h;
  // A size that does not divide evenly shows the truncation: 1004 / 5 = 200.8 becomes 200 and 1004
  // / 8 = 125.5 becomes 125.
  h.width = 1000;
  h.height = 1004;
  auto& menu = h.app().createObject("Home").addComponent<anasayfaasil>();
  h.frame();  // start, then the first pulse step
  const zep::GuiDraw* play = guiControl(h, "PLAY");
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->rect.y, 200);
  EXPECT_EQ(play->rect.height, 125);
  EXPECT_EQ(guiControl(h, "EXIT")->rect.height, 125);
  // The icon's side at rest, about 153.8 pixels; unlike the buttons it keeps its fraction.
  const float base = 1000.0f / 6.5f;
  std::vector<float> sizes{menu.genislik};
  // 144 more frames are two full cycles of 72, so the second peak can be checked against the
  // first.
  for (int i = 0; i < 144; ++i) {
    h.frame();
    sizes.push_back(menu.genislik);
  }
  // sizes[k] is the side after k + 1 steps: 35 growing steps, a hold, 35 shrinking, a hold.
  EXPECT_NEAR(sizes[34], base + 14, 1e-3f);
  EXPECT_EQ(sizes[35], sizes[34]);
  // Index 70 is the side after 71 steps: 35 up, one hold and 35 down, which brings it back to its
  // base size.
  EXPECT_NEAR(sizes[70], base, 1e-3f);
  EXPECT_EQ(sizes[71], sizes[70]);
  EXPECT_NEAR(sizes[72 + 34], base + 14, 1e-3f);
  // The icon is the last control drawn, so it ends the list, and its rectangle must use the side
  // of the current step.
  EXPECT_EQ(h.gui().back().kind, "imageButton");
  EXPECT_EQ(h.gui().back().rect, (zep::Rect{10, 10, menu.genislik, menu.genislik}));
  EXPECT_EQ(h.gui().back().backgroundColor, zep::Color::clear());
}

// The column is laid out for landscape: where it fits it stays as laid out, where it would
// run off the right edge (portrait, or nearly square) it narrows to end inside the screen.
TEST(HomeColumns, BothImmediateMenusKeepTheirButtonsOnEveryScreen) {
  // At 1280 by 720 the first menu's column starts at 800 and is 378.9 wide, ending at 1178.9, so
  // it fits. At 1000 by 1004 it starts at 625 and would be 528.4 wide, ending past 1153, so it has
  // to narrow to 375 or less.
  struct Case {
    int W, H;
    bool asLaidOut;
  };
  for (const Case c : {Case{1280, 720, true},
                       {2340, 1080, true},
                       {1000, 1004, false},
                       {480, 800, false},
                       {1080, 2340, false}}) {
    for (int which = 0; which < 2; ++which) {
      SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H) + (which ? " asil" : ""));
      zep::test::Harness h;
      h.width = c.W;
      h.height = c.H;
      auto& home = h.app().createObject("Home");
      if (which)
        home.addComponent<anasayfaasil>();
      else
        home.addComponent<immediate::anasayfa>();
      h.frame();
      // The two menus start their columns at different fractions of the width, so the room left to
      // the right edge differs too.
      const float x = static_cast<float>(c.W) / (which ? 1.55f : 1.6f);
      const float laidOut = static_cast<float>(c.H) / 1.9f;
      for (const char* caption : {"PLAY", "MORE", "EXIT"}) {
        const zep::GuiDraw* d = guiControl(h, caption);
        ASSERT_NE(d, nullptr) << caption;
        EXPECT_FLOAT_EQ(d->rect.x, x);
        EXPECT_LE(d->rect.xMax(), static_cast<float>(c.W)) << caption << " runs off the screen";
        if (c.asLaidOut) {
          EXPECT_FLOAT_EQ(d->rect.width, laidOut);
        } else {
          // The lower bound keeps the narrowing from passing with buttons too thin to use.
          EXPECT_GE(d->rect.width, 0.3f * static_cast<float>(c.W)) << caption;
        }
      }
    }
  }
}

// Four buttons, each 100 by 50, stacked 100 pixels apart in the order start, free, more, exit.
// Their centres are therefore at y 25, 125, 225 and 325, the points the tests touch; changing the
// slot order or the step moves them.
struct TexturedHome {
  zep::test::Harness h;
  textured::anasayfa* menu = nullptr;
  zep::SceneObject* hider = nullptr;

  explicit TexturedHome(zep::AppConfig config = zep::test::testConfig()) : h(config) {
    h.app().registerScene("main_menu", [](zep::App&) {});
    h.app().device().webSettings().webStoreHost = "https://store.test";
    hider = &h.app().createObject("Hider");
    // Off at first, so that finding it active shows that a press switched it on.
    hider->setActive(false);
    menu = &h.app().createObject("Menu").addComponent<textured::anasayfa>();
    menu->banergizle = hider;
    float y = 0;
    for (auto* slot : {&menu->img_start, &menu->img_free, &menu->img_more, &menu->img_exit}) {
      auto& e = h.app().createObject("Button").addComponent<zep::UiImage>();
      e.setPixelInset({0, y, 100, 50});
      *slot = &e;
      y += 100;
    }
    h.frame();
  }
};

// The finger on exit must still be handled after the one on start has asked for a new scene. The
// probe notes the hider's state as the scene goes, since it cannot be relied on afterwards.
TEST(TexturedHome, TwoFingersInOneFramePlayAndQuitInTouchOrder) {
  TexturedHome t;
  bool hiderOn = false;
  t.h.app().createObject("Probe").addComponent<zep::test::SceneExitProbe>().look = [&] {
    hiderOn = t.hider->activeSelf();
  };
  t.h.touchBegin(0, {50, 25});
  t.h.touchBegin(1, {50, 325});
  t.h.frame();
  EXPECT_TRUE(hiderOn);
  EXPECT_TRUE(t.h.app().device().quitRequested());
  EXPECT_TRUE(t.h.app().sceneLoadPending() || t.h.app().sceneName() == "main_menu");
}

TEST(TexturedHome, StoreButtonsOpenTheirPagesAndAHeldTouchActsOnlyInItsFirstFrame) {
  TexturedHome t;
  t.h.tap({50, 125});
  // The touch is held for five frames, yet the list below has a single entry for this button.
  // Acting on a held touch would add one per frame.
  t.h.hold({50, 225}, 5);
  EXPECT_EQ(t.h.app().device().opened(),
            (std::vector<std::string>{"market://details?id=com.drossel.kavintfree",
                                      "https://store.test/store/apps/developer?id=pelvarin"}));
}

// Both a mouse press and a touch land on the exit button, so neither input path may act on this
// platform.
TEST(TexturedHome, OffThePhoneItDoesNothing) {
  zep::AppConfig desktop = zep::test::testConfig();
  desktop.platform = zep::Platform::Desktop;
  TexturedHome t(desktop);
  t.h.mouseMove({50, 325});
  t.h.mouseButton(0, true);
  t.h.tap({50, 325});
  EXPECT_FALSE(t.h.app().device().quitRequested());
}

// Each platform gets its own harness, so the hider and the list of loaded scenes start fresh.
TEST(BackButtons, TouchesHideTheBannerFirstAMouseClickDoesNot) {
  for (auto platform : {zep::Platform::Android, zep::Platform::Desktop}) {
    zep::AppConfig config = zep::test::testConfig();
    config.platform = platform;
    zep::test::Harness h(config);
    h.app().registerScene("anasayfa", [](zep::App&) {});
    auto& hider = h.app().createObject("Hider");
    hider.setActive(false);
    auto& back = h.app().createObject("Back");
    back.addComponent<zep::UiImage>().setPixelInset({0, 0, 100, 100});
    back.addComponent<ikincimenu>().banergizle = &hider;
    bool hiderOn = false;
    h.app().createObject("Probe").addComponent<zep::test::SceneExitProbe>().look = [&] {
      hiderOn = hider.activeSelf();
    };
    h.frame();
    if (platform == zep::Platform::Desktop) {
      h.mouseMove({50, 50});
      h.mouseButton(0, true);
      h.frame();
      // A false flag alone could also mean that the click did nothing; the scene check after the
      // branches rules that out.
      EXPECT_FALSE(hiderOn);
    } else {
      h.tap({50, 50});
      EXPECT_TRUE(hiderOn);
    }
    // Comparing the whole list also catches a press that loads the scene twice.
    EXPECT_EQ(h.app().scenesLoaded(), std::vector<std::string>{"anasayfa"});
  }
}

TEST(BackButtons, BackToTheLevelMapByTouchOrClick) {
  zep::test::Harness h;
  h.app().registerScene("main_menu", [](zep::App&) {});
  auto& back = h.app().createObject("Back");
  back.addComponent<zep::UiImage>().setPixelInset({0, 0, 100, 100});
  back.addComponent<anamenuyadon>();
  h.frame();
  // The button ends at x 100, so this tap misses it. Checking the miss before the hit shows that
  // the load comes from the second tap.
  h.tap({150, 50});  // beside it
  EXPECT_TRUE(h.app().scenesLoaded().empty());
  h.tap({50, 50});
  EXPECT_EQ(h.app().scenesLoaded(), std::vector<std::string>{"main_menu"});
}

// The two heights sit on either side of the limit: 350 still gets the small layout and 351 the
// large one. One of the two objects must end up active and the other inactive.
TEST(PhoneMenu, MoreThan350PixelsHighChoosesTheLargeLayout) {
  for (const auto& [H, large] : {std::pair{350, false}, {351, true}}) {
    zep::test::Harness h;
    // Set before the first frame, because the layout is chosen by the time that frame ends.
    h.height = H;
    auto& big = h.app().createObject("Large");
    auto& small = h.app().createObject("Small");
    auto& chooser = h.app().createObject("Chooser").addComponent<telefonmenu>();
    chooser.buyuk = &big;
    chooser.kucuk = &small;
    h.frame();
    EXPECT_EQ(big.activeSelf(), large) << H;
    EXPECT_EQ(small.activeSelf(), !large) << H;
  }
}

}  // namespace
