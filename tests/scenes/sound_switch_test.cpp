// The pause screen's settings beside its column — the sound switch and, where the device
// steers by tilting, the steering switch and the tilt's sensitivity — on every screen size:
// they stand on the screen and cover none of the pause screen's buttons, its key list, each
// other nor the level's controls, which stay under the pause screen and still take touches.
// The tilt choice works through its buttons and is kept for the next run.
#include <gtest/gtest.h>

#include "engine/device/device.h"
#include "game/sound/button_clicks.h"
#include "scenes/touch_targets.h"

namespace {

using scenes_test::fromGui;
using scenes_test::Target;

const zep::GuiDraw* button(scenes_test::ContentHarness& m, std::string_view text) {
  for (const auto& g : m.h.gui())
    if (g.kind == std::string("button") && g.text == text) return &g;
  return nullptr;
}

// Taps a GUI button by its text (runs two frames), failing when it is not shown.
void press(scenes_test::ContentHarness& m, std::string_view text) {
  const zep::GuiDraw* b = button(m, text);
  ASSERT_NE(b, nullptr) << text;
  m.h.tap(fromGui(b->rect, m.h.height).center());
  m.h.frame();
}

std::unique_ptr<scenes_test::ContentHarness> pausedLevel(scenes_test::ScreenSize s, bool tilt) {
  auto m = scenes_test::openOn("level_1", s);
  m->app().device().tiltSteering().available = tilt;
  m->h.frame(2);
  m->tap("Level/PauseButton");
  m->h.frame(2);
  return m;
}

TEST(PauseSettings, StandApartFromEveryControlOnEveryScreen) {
  for (const bool tilt : {false, true})
    for (const scenes_test::ScreenSize s : scenes_test::kScreens) {
      SCOPED_TRACE(scenes_test::sizeName(s) + (tilt ? " with tilt" : ""));
      auto m = pausedLevel(s, tilt);
      std::vector<Target> targets, settings;
      std::vector<zep::UiImage*> images;
      for (const auto& root : m->app().roots()) root->getComponentsInChildren(images);
      for (const auto* i : images)
        if (game::sound::ButtonClicks::isButton(*i, s.W, s.H))
          targets.push_back({i->object().name(), i->screenRect(s.W, s.H)});
      targets.push_back(scenes_test::wheelTarget(*m, "Controls/Wheel"));
      for (const auto& g : m->h.gui()) {
        if (g.kind != std::string("button")) continue;
        const bool setting = g.text.starts_with("Sound:") || g.text.starts_with("Steer:") ||
                             g.text.starts_with("Tilt:");
        (setting ? settings : targets).push_back({g.text, fromGui(g.rect, s.H)});
      }
      std::vector<std::string> names;
      for (const auto& t : settings) names.push_back(t.name);
      const std::vector<std::string> shown =
          tilt ? std::vector<std::string>{"Sound: On", "Steer: Wheel"}
               : std::vector<std::string>{"Sound: On"};
      EXPECT_EQ(names, shown);
      scenes_test::expectApartOnScreen(settings, s.W, s.H);
      for (const auto& a : settings)
        for (const auto& t : targets)
          EXPECT_FALSE(scenes_test::overlap(a.rect, t.rect)) << a.name << " over " << t.name;
      EXPECT_FALSE(m->h.log().contains("no room")) << "the key list found room";
    }
}

TEST(PauseSettings, TiltIsChosenWithItsSensitivityAndKeptForTheNextRun) {
  auto m = pausedLevel({1280, 720}, true);
  zep::TiltSteering& tilt = m->app().device().tiltSteering();
  EXPECT_FALSE(tilt.chosen);  // the on-screen wheel is the default
  EXPECT_FALSE(tilt.driving) << "paused: the tilt turns nothing";
  // The wheel, then each tilt from the gentlest, then the wheel again.
  const struct {
    const char* shown;
    bool chosen;
    float degrees;
  } steps[] = {{"Steer: Wheel", true, 45},
               {"Tilt: Gentle", true, 30},
               {"Tilt: Medium", true, 15},
               {"Tilt: Sharp", false, 15}};
  for (const auto& step : steps) {
    press(*m, step.shown);
    EXPECT_EQ(tilt.chosen, step.chosen) << step.shown;
    EXPECT_EQ(tilt.fullTurnDegrees, step.degrees) << step.shown;
    EXPECT_EQ(m->h.prefs().getInt("tiltsteering"), step.chosen ? 1 : 0);
    EXPECT_EQ(m->h.prefs().getInt("tiltsensitivity"), static_cast<int>(step.degrees));
  }
  press(*m, "Steer: Wheel");
  press(*m, "Tilt: Gentle");  // tilting, 30 degrees for a full turn

  // A new run reads the store.
  tilt = {.available = true};
  m->app().loadSceneNow("level_1");
  m->h.frame(2);
  EXPECT_TRUE(tilt.chosen);
  EXPECT_EQ(tilt.fullTurnDegrees, 30);
  EXPECT_TRUE(tilt.driving);
  m->tap("Level/PauseButton");
  m->h.frame();
  EXPECT_NE(button(*m, "Tilt: Medium"), nullptr);
  EXPECT_FALSE(tilt.driving);
  press(*m, "Resume Game");
  EXPECT_TRUE(tilt.driving);
  // Nor on the level map, where a finger held at the wheel's place would touch a button.
  m->app().loadSceneNow("main_menu");
  m->h.frame(2);
  EXPECT_FALSE(tilt.driving);
}

}  // namespace
