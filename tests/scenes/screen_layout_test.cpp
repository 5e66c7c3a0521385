// The shipped screens laid out on every phone size: the level map's pages and the level's
// controls, pause button and results panel keep their touch targets on the screen and
// apart (a touch on level 1's stars must never open another level), and the map's
// background covers the whole screen.
#include <gtest/gtest.h>

#include "game/levelflow/level_manager.h"
#include "scenes/touch_targets.h"

namespace {

using namespace scenes_test;

std::vector<std::string> levelMapPage(int first, int last) {
  std::vector<std::string> paths{"PageSwitch", "Home", "Excavator", "ExcavatorTruck"};
  const std::string page = first == 1 ? "Page1" : "Page2";
  for (int n = first; n <= last; ++n) {
    paths.push_back(page + "/Level" + std::to_string(n));
    paths.push_back(page + "/Level" + std::to_string(n) + "/Stars");
  }
  return paths;
}

TEST(ScreenLayout, LevelMapPagesKeepButtonsAndStarsApart) {
  for (const auto& s : kScreens) {
    SCOPED_TRACE(sizeName(s));
    auto opened = openOn("main_menu", s);
    ContentHarness& m = *opened;
    const zep::Rect back = m.image("Background").screenRect(s.W, s.H);
    EXPECT_TRUE(back.x <= 0 && back.y <= 0 && back.xMax() >= s.W && back.yMax() >= s.H)
        << "the background leaves part of the screen bare: " << back.x << ", " << back.y << ", "
        << back.width << " x " << back.height;
    auto first = shownTargets(m, levelMapPage(1, 20));
    EXPECT_EQ(first.size(), 44u);
    first.push_back(bottomBanner(s.W, s.H));
    expectApartOnScreen(first, s.W, s.H);

    m.tap("PageSwitch");
    auto second = shownTargets(m, levelMapPage(21, 21));
    EXPECT_EQ(second.size(), 6u);
    second.push_back(bottomBanner(s.W, s.H));
    expectApartOnScreen(second, s.W, s.H);
  }
}

TEST(ScreenLayout, LevelControlsAndResultsPanelKeepTheirTargetsApart) {
  for (const auto& s : kScreens) {
    SCOPED_TRACE(sizeName(s));
    auto opened = openOn("level_1", s);
    ContentHarness& m = *opened;
    auto driving =
        shownTargets(m, {"Controls/Gas", "Controls/Brake", "Controls/Handbrake", "Controls/GearUp",
                         "Controls/GearDown", "Level/PauseButton", "Level/CameraButton"});
    EXPECT_EQ(driving.size(), 7u);
    driving.push_back(wheelTarget(m, "Controls/Wheel"));
    expectApartOnScreen(driving, s.W, s.H);

    m.h.object("Level").getComponent<game::levelflow::LevelManager>()->time = 1;
    m.h.seconds(1.1f);
    ASSERT_TRUE(m.h.object("Level/Results").activeSelf());
    const auto results = shownTargets(
        m, {"Level/Results/Menu", "Level/Results/Replay", "Level/Results/Next",
            "Level/Results/Stars", "Controls/Gas", "Level/PauseButton", "Level/CameraButton"});
    // A lost run shows no next-level button; the star strip stays clear of the buttons on
    // the widest screens too.
    EXPECT_EQ(results.size(), 3u);
    expectApartOnScreen(results, s.W, s.H);
    // The result text, moved to depth 0 when it starts, is drawn over the panel it sits on,
    // clear of the star strip.
    const zep::UiText* label = m.h.object("Level/Results/ResultLabel").getComponent<zep::UiText>();
    const float glyphsBottom =
        label->screenPosition(s.W, s.H).y - 0.5f * static_cast<float>(label->fontSize());
    EXPECT_LE(m.image("Level/Results/Stars").screenRect(s.W, s.H).yMax(), glyphsBottom);
    EXPECT_GT(label->depth(), m.image("Level/Results/Panel").depth());
    EXPECT_TRUE(m.image("Level/Results/Panel")
                    .screenRect(s.W, s.H)
                    .contains(label->screenPosition(s.W, s.H)));
  }
}

}  // namespace
