// The autopilot: it wins a parking level it was never tuned on by touching only the
// on-screen controls, and what it touched, recorded as an input script, replays through
// the runner to the same run, pose for pose.
#include "tools/autopilot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/ui/ui_image.h"
#include "game/goals/parking_manager.h"
#include "game/levelflow/level_manager.h"
#include "scenes/content_scene.h"
#include "support/scratch_dir.h"

namespace scenes_test {
namespace {

using game::levelflow::LevelManager;

TEST(Autopilot, ParksInABayItHasNeverSeenTouchingOnlyTheControls) {
  zep::App app(zep::test::testConfig());
  zep::registerContentScenes(app, ZEPHOLT_CONTENT_DIR);
  // A level number no record belongs to: the test leaves the campaign's records alone.
  app.registerScene("level_99", [](zep::App& a) {
    zep::loadSceneFile(a, ZEPHOLT_CONTENT_DIR "/../tests/scenes/data/autopilot_unseen_bay.json");
  });
  ASSERT_TRUE(app.loadSceneNow("level_99")) << app.lastSceneError();

  zep::Autopilot pilot(app);
  zep::FrameInput in;
  int frame = 0, strayTouches = 0;
  for (; frame < 60 * 60 && !pilot.done(); ++frame) {
    pilot.fill(frame, in);
    // Every finger goes down on a pedal, gear or handbrake button or on the wheel.
    for (const zep::Touch& t : in.touches) {
      if (t.phase != zep::TouchPhase::Began) continue;
      const zep::Rect wheel = pilot.course().wheelSquare();
      bool onControl = wheel.contains({t.position.x, 720 - t.position.y});
      for (const char* path : {"Controls/Gas", "Controls/Brake", "Controls/Handbrake",
                               "Controls/GearUp", "Controls/GearDown"})
        onControl |=
            app.findPath(path)->getComponent<zep::UiImage>()->screenRect(1280, 720).contains(
                t.position);
      strayTouches += !onControl;
    }
    app.frame(in);
  }
  EXPECT_EQ(pilot.course().goal, zep::AutopilotCourse::Goal::Bay);
  EXPECT_TRUE(pilot.done()) << "still driving after a minute";
  EXPECT_TRUE(LevelManager::gameEnded);
  EXPECT_EQ(app.findPath("Level/Results/ResultLabel")->getComponent<zep::UiText>()->text(),
            "Excellent!");
  EXPECT_TRUE(app.findPath("Bay")->getComponent<game::goals::ParkingManager>()->FinisheD);
  EXPECT_EQ(strayTouches, 0);
}

// What the autopilot touched replays, from its recording, to the very same end.
TEST(Autopilot, ItsRecordingReplaysThroughTheRunnerToTheSameRun) {
  for (const char* level : {"level_2", "level_6"}) {  // a bay; identical loads on the bed
    SCOPED_TRACE(level);
    const zep::test::ScratchDir scratch("autopilot");
    const std::string recording = (scratch / (std::string(level) + ".txt")).string();
    zep::RunOptions o;
    o.scene = level;
    zep::useAutopilot(o);
    o.recordPath = recording;
    const RunResult driven = runScript(o, "");
    ASSERT_EQ(driven.code, 0) << driven.errors;
    EXPECT_EQ(driven.field("Level/Results/ResultLabel", "UiText", "text"), "Excellent!");

    zep::RunOptions replay;
    replay.scene = level;
    replay.frames = driven.report["frame"].get<int>();
    replay.inputPath = recording;
    const RunResult replayed = runScript(replay, "");
    ASSERT_EQ(replayed.code, 0) << replayed.errors;
    EXPECT_EQ(replayed.report["objects"], driven.report["objects"]);
    EXPECT_EQ(replayed.report["prefs"], driven.report["prefs"]);
  }
}

// The reference human driver wins a bay with a person's hands: nothing is touched before
// its first reaction, the gas and the brake stay down at least 0.3 s a press, and the
// wheel rests only on its coarse steps.
TEST(HumanDriver, ParksWithSlowHandsAndCoarseSteps) {
  const zep::test::ScratchDir scratch("human");
  const std::string recording = (scratch / "level_2.txt").string();
  zep::RunOptions o;
  o.scene = "level_2";
  o.recordPath = recording;
  zep::useHumanDriver(o);
  const RunResult r = runScript(o, "");
  ASSERT_EQ(r.code, 0) << r.errors;
  EXPECT_EQ(r.field("Level/Results/ResultLabel", "UiText", "text"), "Excellent!");

  std::ifstream in(recording);
  std::string line;
  std::map<int, int> downSince;  // finger -> the frame it went down
  int first = -1, shortest = 1 << 30;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    int frame = 0, finger = 0;
    std::string touch, phase;
    if (line.empty() || line[0] == '#' || !(words >> frame >> touch >> finger >> phase)) continue;
    if (first < 0) first = frame;
    if (finger != 1 && finger != 2) continue;  // the gas and the brake
    if (phase == "began") downSince[finger] = frame;
    if (phase == "ended") shortest = std::min(shortest, frame - downSince[finger]);
  }
  EXPECT_GE(first, zep::HumanDriver::kReactionFrames);
  EXPECT_GE(shortest, zep::HumanDriver::kReactionFrames);
  EXPECT_LT(shortest, 1 << 30) << "no pedal was let go";
  const float wheel =
      r.field("Controls/Angle", "UiText", "text").is_string()
          ? std::stof(r.field("Controls/Angle", "UiText", "text").get<std::string>())
          : 0.0f;
  EXPECT_NEAR(std::remainder(wheel, 60.0f), 0.0f, 1.5f) << wheel;
}

// Every level of the campaign is won by the reference human driver with three stars: its
// thresholds are set from its own times. The hard ones are five slippery loads through
// curves (levels 17 and 20): with a reaction's delay on every touch the driver must know
// where its own hand has put the wheel and what its feet have done, or the wheel swings and
// the pedals jolt the loads off the bed.
class HumanDriverLevel : public testing::TestWithParam<int> {};

TEST_P(HumanDriverLevel, WinsWithThreeStars) {
  const std::string level = "level_" + std::to_string(GetParam());
  zep::RunOptions o;
  o.scene = level;
  zep::useHumanDriver(o);
  const RunResult r = runScript(o, "");
  ASSERT_EQ(r.code, 0) << r.errors;
  EXPECT_EQ(r.report["prefs"].value("level" + std::to_string(GetParam()) + "star", ""), "3")
      << r.field("Level/Results/ResultLabel", "UiText", "text");
}

INSTANTIATE_TEST_SUITE_P(Levels, HumanDriverLevel, testing::Range(1, 22),
                         [](const auto& info) { return "level_" + std::to_string(info.param); });

TEST(Autopilot, ASceneWithNothingToDriveEndsTheRunAtOnce) {
  zep::RunOptions o;
  o.scene = "runner_fixture";
  zep::useAutopilot(o);
  const RunResult r = runScript(o, "");
  ASSERT_EQ(r.code, 0) << r.errors;
  EXPECT_LE(r.report["frame"].get<int>(), 2);
  EXPECT_EQ(r.report["log"][0], "autopilot: no vehicle on the vehicle package in this scene");
}

}  // namespace
}  // namespace scenes_test
