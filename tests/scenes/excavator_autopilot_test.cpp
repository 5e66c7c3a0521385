// The excavator autopilot wins both jobs from a first visit (tutorials and all) touching
// only the panel, on the smallest and the largest landscape phone screens: the soil job
// (dig, fill the tipper, drive it to the area and tip) and the rocks job. The time it takes
// is what each job's star thresholds are set from.
#include "tools/excavator_autopilot.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/ui/ui_image.h"
#include "game/levelflow/level_manager.h"
#include "scenes/content_scene.h"
#include "scenes/touch_targets.h"

namespace scenes_test {
namespace {

using game::levelflow::LevelManager;

// Plays `scene` from its first visit at screen size `s` to the end of the run.
void winsWithThreeStars(const char* scene, ScreenSize s) {
  SCOPED_TRACE(std::string(scene) + " " + sizeName(s));
  zep::App app(zep::test::testConfig());
  zep::registerContentScenes(app, ZEPHOLT_CONTENT_DIR);
  ASSERT_TRUE(app.loadSceneNow(scene)) << app.lastSceneError();
  ASSERT_TRUE(zep::ExcavatorAutopilot::handles(app));
  zep::ExcavatorAutopilot pilot(app);
  zep::FrameInput in;
  in.screenWidth = s.W;
  in.screenHeight = s.H;
  for (int frame = 0; frame < 60 * 300 && !pilot.done(); ++frame) {
    in.touches.clear();
    pilot.fill(frame, in);
    app.frame(in);
  }
  EXPECT_TRUE(pilot.done());
  EXPECT_TRUE(LevelManager::gameEnded);
  const auto* stars = app.findPath("Level/Results/Stars")->getComponent<zep::UiImage>();
  EXPECT_EQ(stars->texture().name(), "Stars_3") << pilot.jobSeconds() << " s";
  EXPECT_EQ(app.prefs().getInt(std::string(scene) + "star"), 3);
  std::printf("%s at %s: won in %.1f s of play, %d dig cycles\n", scene, sizeName(s).c_str(),
              pilot.jobSeconds(), pilot.digCycles());
}

// The soil job is the longer run (over a minute of play): one test per screen, so they can
// run side by side.
TEST(ExcavatorAutopilot, WinsTheSoilJobOnTheSmallestScreen) {
  winsWithThreeStars("kazici", {800, 480});
}
TEST(ExcavatorAutopilot, WinsTheSoilJobOnTheLargestScreen) {
  winsWithThreeStars("kazici", {2340, 1080});
}
TEST(ExcavatorAutopilot, WinsTheRocksJobOnTheSmallestAndLargestScreens) {
  for (const ScreenSize s : {ScreenSize{800, 480}, ScreenSize{2340, 1080}})
    winsWithThreeStars("kazici_kamyon", s);
}

}  // namespace
}  // namespace scenes_test
