// The click of buttons, read off the one-shots the App holds for the sound backend: a
// touched screen button clicks, a touch on the background does not, and a
// button that opens another scene is still heard.
#include <gtest/gtest.h>

#include "engine/audio/audio_mix.h"
#include "scenes/content_scene.h"

namespace {

// The clicks asked for since the last call.
int clicks(scenes_test::ContentHarness& t) {
  auto& mix = t.app().system<zep::AudioMix>();
  int n = 0;
  for (const auto& shot : mix.oneShots()) n += shot.clip == "click";
  mix.clearOneShots();
  return n;
}

TEST(ButtonClicks, ATouchedButtonClicksAndABackgroundDoesNot) {
  scenes_test::ContentHarness t("main_menu");
  t.h.frame(2);
  const struct {
    const char* path;
    int clicks;
  } touches[] = {
      {"Background", 0},
      {"Page1/Level1", 1},
  };
  for (const auto& c : touches) {
    SCOPED_TRACE(c.path);
    clicks(t);
    t.h.touchBegin(0, t.image(c.path).screenRect(t.h.width, t.h.height).center());
    t.h.frame();
    EXPECT_EQ(clicks(t), c.clicks);
    if (t.app().sceneName() != "main_menu") break;
    t.h.touchEnd(0);
    t.h.frame();
  }
}

TEST(ButtonClicks, AGuiButtonThatOpensAnotherSceneIsHeardThere) {
  scenes_test::ContentHarness t("level_1");
  t.h.frame(2);
  t.tap("Level/PauseButton");
  t.h.frame(2);
  clicks(t);
  for (const auto& g : t.h.gui())
    if (g.text == "Main Menu")
      t.h.tap({g.rect.x + g.rect.width / 2, float(t.h.height) - (g.rect.y + g.rect.height / 2)});
  ASSERT_TRUE(t.runUntilScene("anasayfa"));
  t.h.frame(2);
  EXPECT_EQ(clicks(t), 1);
}

}  // namespace
