// The excavator autopilot wins both jobs from a first visit (tutorials and all) touching
// only the panel, on the smallest and the largest landscape phone screens: the soil job
// (dig, fill the tipper, drive it to the area and tip) and the rocks job (stand on all four
// legs, drag three boulders in with the rear arm). The time it takes is what each job's star
// thresholds are set from.
#include "tools/excavator_autopilot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/ui/ui_image.h"
#include "game/levelflow/level_manager.h"
#include "scenes/content_scene.h"
#include "scenes/touch_targets.h"

namespace scenes_test {
namespace {

using game::levelflow::LevelManager;

struct JobRun {
  bool won = false;
  std::string stars;
  int record = 0;  // the scene's best stars kept in the preferences
  float seconds = 0;
  int cycles = 0;
  float machineMoved = 0;  // metres the backhoe ended from where it stood when the job began
};

// Plays `scene` from its first visit at screen size `s` to the end of the run (or, with
// `frames`, that many frames).
JobRun play(const char* scene, ScreenSize s, bool frontLegs = true, int frames = 60 * 300) {
  zep::App app(zep::test::testConfig());
  zep::registerContentScenes(app, ZEPHOLT_CONTENT_DIR);
  EXPECT_TRUE(app.loadSceneNow(scene)) << app.lastSceneError();
  EXPECT_TRUE(zep::ExcavatorAutopilot::handles(app));
  zep::ExcavatorAutopilot pilot(app);
  pilot.useFrontLegs = frontLegs;
  const zep::SceneObject& machine = *app.findPath("Hencock");
  const glm::vec3 start = machine.transform().position();
  zep::FrameInput in;
  in.screenWidth = s.W;
  in.screenHeight = s.H;
  for (int frame = 0; frame < frames && !pilot.done(); ++frame) {
    in.touches.clear();
    pilot.fill(frame, in);
    app.frame(in);
  }
  JobRun r;
  r.record = app.prefs().getInt(std::string(scene) + "star");
  r.won = LevelManager::gameEnded && r.record > 0;
  r.stars = app.findPath("Level/Results/Stars")->getComponent<zep::UiImage>()->texture().name();
  r.seconds = pilot.jobSeconds();
  r.cycles = pilot.digCycles();
  const glm::vec3 moved = machine.transform().position() - start;
  r.machineMoved = std::hypot(moved.x, moved.z);
  std::printf("%s at %s%s: %s in %.1f s of play, %d cycles, the machine moved %.2f m\n", scene,
              sizeName(s).c_str(), frontLegs ? "" : " (front legs up)", r.won ? "won" : "not won",
              r.seconds, r.cycles, r.machineMoved);
  return r;
}

void winsWithThreeStars(const char* scene, ScreenSize s) {
  SCOPED_TRACE(std::string(scene) + " " + sizeName(s));
  const JobRun r = play(scene, s);
  EXPECT_TRUE(r.won);
  EXPECT_EQ(r.stars, "Stars_3") << r.seconds << " s";
  EXPECT_EQ(r.record, 3);
}

// The soil job is the longer run (over a minute of play): one test per screen, so they can
// run side by side.
TEST(ExcavatorAutopilot, WinsTheSoilJobOnTheSmallestScreen) {
  winsWithThreeStars("kazici", {800, 480});
}
TEST(ExcavatorAutopilot, WinsTheSoilJobOnTheLargestScreen) {
  winsWithThreeStars("kazici", {2340, 1080});
}
// The rocks job needs the front legs: standing on all four legs the machine stays where it
// stands and the three boulders come in; the same plan with the front legs left up drags the
// machine onto the boulders (it moves over a metre and the arm then no longer reaches behind
// them), and the job is not done in the time the braced run took, nor in twice that.
TEST(ExcavatorAutopilot, WinsTheRocksJobOnlyStandingOnTheFrontLegs) {
  for (const ScreenSize s : {ScreenSize{800, 480}, ScreenSize{2340, 1080}}) {
    SCOPED_TRACE(sizeName(s));
    const JobRun braced = play("kazici_kamyon", s);
    EXPECT_TRUE(braced.won);
    EXPECT_EQ(braced.stars, "Stars_3") << braced.seconds << " s";
    EXPECT_EQ(braced.record, 3);
    EXPECT_LT(braced.machineMoved, 0.15f);  // the front legs going down shift it 9 cm
    const JobRun wheels =
        play("kazici_kamyon", s, false, static_cast<int>(60 * 2 * braced.seconds));
    EXPECT_FALSE(wheels.won);
    EXPECT_GT(wheels.machineMoved, 1.0f);
  }
}

}  // namespace
}  // namespace scenes_test
