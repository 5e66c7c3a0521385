// The pause screen's sound switch on every screen size: it stands on the screen and covers
// none of the pause screen's buttons nor the level's controls, which stay under the pause
// screen and still take touches.
#include <gtest/gtest.h>

#include "game/sound/button_clicks.h"
#include "scenes/touch_targets.h"

namespace {

TEST(SoundSwitch, StandsApartFromEveryControlOnEveryScreen) {
  for (const scenes_test::ScreenSize s : scenes_test::kScreens) {
    SCOPED_TRACE(scenes_test::sizeName(s));
    auto m = scenes_test::openOn("level_1", s);
    m->h.frame(2);
    m->tap("Level/PauseButton");
    m->h.frame(2);
    std::vector<scenes_test::Target> targets;
    scenes_test::Target sound;
    std::vector<zep::UiImage*> images;
    for (const auto& root : m->app().roots()) root->getComponentsInChildren(images);
    for (const auto* i : images)
      if (game::sound::ButtonClicks::isButton(*i, s.W, s.H))
        targets.push_back({i->object().name(), i->screenRect(s.W, s.H)});
    targets.push_back(scenes_test::wheelTarget(*m, "Controls/Wheel"));
    for (const auto& g : m->h.gui()) {
      if (g.kind != std::string("button")) continue;
      scenes_test::Target t{g.text, scenes_test::fromGui(g.rect, s.H)};
      if (g.text == "Sound: On")
        sound = std::move(t);
      else
        targets.push_back(std::move(t));
    }
    ASSERT_FALSE(sound.name.empty()) << "the switch shows";
    for (const auto& t : targets) {
      EXPECT_FALSE(scenes_test::overlap(sound.rect, t.rect)) << t.name;
      EXPECT_TRUE(sound.rect.x >= 0 && sound.rect.y >= 0 && sound.rect.xMax() <= s.W &&
                  sound.rect.yMax() <= s.H);
    }
  }
}

}  // namespace
