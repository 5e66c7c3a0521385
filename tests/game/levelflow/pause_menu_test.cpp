// The pause screen: a touch on the pause button holds the game clock (the level countdown
// and the fixed steps with it), the overlay's layout and font size follow the screen, and
// each of its three buttons leaves the screen its own way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/levelflow/level_manager.h"
#include "game/levelflow/pausemenu.h"
#include "support/harness.h"

namespace {

using game::levelflow::LevelManager;
using game::levelflow::pausemenu;

// Counts fixed steps, the beat physics runs on.
class FixedStepCounter : public zep::Behaviour {
  ZEP_COMPONENT(FixedStepCounter)
 public:
  int steps = 0;
  void fixedUpdate() override { ++steps; }
};
ZEP_REGISTER(FixedStepCounter, "TestPauseFixedStepCounter") {}

// A level scene with its run controller (only the parts the clock uses), a pause button in
// the top-right corner and the pause screen.
struct PauseFixture {
  zep::test::Harness h;
  pausemenu* menu = nullptr;
  LevelManager* lm = nullptr;
  FixedStepCounter* fixed = nullptr;
  bool wireButton = true;

  PauseFixture() {
    h.app().registerScene("level_2", [this](zep::App& app) {
      auto& button = app.createObject("Pause");
      auto& image = button.addComponent<zep::UiImage>();
      image.setPixelInset({1180, 620, 80, 80});
      menu = &app.createObject("PauseMenu").addComponent<pausemenu>();
      if (wireButton) menu->pauseButton = &image;
      lm = &app.createObject("Level").addComponent<LevelManager>();
      lm->GUIGameControls = &app.createObject("Controls");
      lm->TimerLabel = &app.createObject("Timer").addComponent<zep::UiText>();
      lm->GUITask = &app.createObject("Task").addComponent<zep::UiText>();
      fixed = &app.createObject("Body").addComponent<FixedStepCounter>();
    });
    h.app().registerScene("anasayfa", [](zep::App&) {});
    EXPECT_TRUE(h.app().loadSceneNow("level_2"));
    h.frame();
  }

  void pause() { h.tap({1220, 660}); }
  // Presses an overlay button: GUI rectangles are top-left based, touches bottom-left.
  void press(const std::string& text) {
    const zep::GuiDraw* b = button(text);
    ASSERT_NE(b, nullptr) << text;
    h.tap({b->rect.x + b->rect.width / 2,
           static_cast<float>(h.height) - (b->rect.y + b->rect.height / 2)});
  }
  const zep::GuiDraw* button(const std::string& text) {
    for (const auto& d : h.gui())
      if (d.kind == "button" && d.text == text) return &d;
    return nullptr;
  }
  float timeScale() { return h.app().time().timeScale(); }
};

TEST(PauseMenu, PauseButtonHoldsTheClockAndTheFixedSteps) {
  PauseFixture f;
  f.h.seconds(2.0f);
  ASSERT_EQ(f.lm->time, 28);
  EXPECT_TRUE(f.h.gui().empty()) << "nothing is drawn while the game runs";
  f.pause();
  EXPECT_TRUE(f.menu->pausemi);
  EXPECT_EQ(f.timeScale(), 0.0f);
  const int steps = f.fixed->steps;
  f.h.seconds(5.0f);
  EXPECT_EQ(f.lm->time, 28);
  EXPECT_EQ(f.fixed->steps, steps);

  f.press("Resume Game");
  EXPECT_FALSE(f.menu->pausemi);
  EXPECT_EQ(f.timeScale(), 1.0f);
  EXPECT_TRUE(f.h.gui().empty());
  f.h.seconds(1.0f);
  EXPECT_EQ(f.lm->time, 27);
  EXPECT_GT(f.fixed->steps, steps);
}

TEST(PauseMenu, OverlayDarkensTheScreenAndPlacesItsButtonsByTheScreenSize) {
  struct Case {
    int w, h, fontSize;
    float y[3];  // of Resume, Restart, Main Menu
  } cases[] = {
      {1280, 720, 40, {120, 60 * 4.2f, 60 * 6.4f}},
      {800, 480, 25, {80, 40 * 4.2f, 40 * 6.4f}},
      {1000, 601, 31, {100, 50 * 4.2f, 50 * 6.4f}},  // 31.25 and the divs truncate
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    PauseFixture f;
    f.h.width = c.w;
    f.h.height = c.h;
    f.menu->pausemi = true;
    f.h.frame();
    const auto& draws = f.h.gui();
    ASSERT_EQ(draws.size(), 9u) << "three veils, three buttons, then the key list";
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(draws[i].kind, "box");
      EXPECT_EQ(draws[i].text, "");
      EXPECT_EQ(draws[i].rect, (zep::Rect{0, 0, static_cast<float>(c.w), static_cast<float>(c.h)}));
    }
    const char* texts[3] = {"Resume Game", "Restart Game", "Main Menu"};
    for (int i = 0; i < 3; ++i) {
      const zep::GuiDraw& b = draws[3 + i];
      EXPECT_EQ(b.kind, "button");
      EXPECT_EQ(b.text, texts[i]);
      EXPECT_EQ(b.fontSize, c.fontSize);
      EXPECT_FLOAT_EQ(b.rect.x, static_cast<float>(c.w) / 3.4f);
      EXPECT_FLOAT_EQ(b.rect.y, c.y[i]) << texts[i];
      EXPECT_FLOAT_EQ(b.rect.width, static_cast<float>(c.w) / 2.5f);
      EXPECT_FLOAT_EQ(b.rect.height, static_cast<float>(c.h / 6));
    }
  }
}

TEST(PauseMenu, RestartReloadsTheLevelWithoutTouchingTheRunState) {
  PauseFixture f;
  f.h.prefs().setInt("carpmak", 3);
  f.pause();
  LevelManager::gameEnded = true;
  f.press("Restart Game");
  EXPECT_EQ(f.h.prefs().getInt("carxx"), 2);
  EXPECT_EQ(f.h.prefs().getInt("carpmak"), 3);
  EXPECT_EQ(f.h.app().scenesLoaded(), (std::vector<std::string>{"level_2", "level_2"}));
  EXPECT_EQ(f.timeScale(), 1.0f);
  EXPECT_FALSE(f.menu->pausemi) << "the new level's screen starts closed";
  f.h.seconds(1.0f);
  EXPECT_EQ(f.lm->time, 29) << "the reloaded level runs";
}

TEST(PauseMenu, MainMenuGoesHome) {
  PauseFixture f;
  f.pause();
  f.press("Main Menu");
  EXPECT_EQ(f.h.prefs().getInt("carxx"), 1);
  EXPECT_EQ(f.h.app().sceneName(), "anasayfa");
  EXPECT_EQ(f.timeScale(), 1.0f);
}

TEST(PauseMenu, OnlyATouchBeginningOnThePauseButtonOpensIt) {
  PauseFixture f;
  f.h.mouseMove({1220, 660});
  f.h.mouseButton(0, true);
  f.h.frame();
  f.h.mouseButton(0, false);
  f.h.touchBegin(0, {100, 100});
  f.h.frame();
  f.h.touchMove(0, {1220, 660});
  f.h.frame(2);
  EXPECT_FALSE(f.menu->pausemi);
  f.h.touchBegin(1, {1190, 630});  // a second finger lands on it while the first is held
  f.h.frame();
  EXPECT_TRUE(f.menu->pausemi);
  EXPECT_EQ(f.timeScale(), 0.0f);
}

TEST(PauseMenu, AnEmptyPauseButtonOpensNothing) {
  PauseFixture f;
  f.wireButton = false;
  ASSERT_TRUE(f.h.app().loadSceneNow("level_2"));
  f.h.frame();
  f.pause();
  EXPECT_FALSE(f.menu->pausemi);
  EXPECT_EQ(f.timeScale(), 1.0f);
  EXPECT_TRUE(f.h.log().contains("MissingReference: pausemenu"));
}

TEST(PauseMenu, ALevelLeftAnotherWayWhilePausedDoesNotFreezeTheNextScene) {
  PauseFixture f;
  f.pause();
  f.h.app().loadScene("anasayfa");  // e.g. a results button touched in the same frame
  f.h.frame();
  EXPECT_EQ(f.h.app().sceneName(), "anasayfa");
  EXPECT_EQ(f.timeScale(), 1.0f);
  EXPECT_FALSE(f.h.prefs().hasKey("carxx"));
}

}  // namespace
