// The road barrier: its rise-and-lower rhythm with each movement's own wait, and the arm
// frozen where its clip had got to once the run has ended.
#include "game/goals/barrier.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/animation_player.h"
#include "game/levelflow/level_manager.h"
#include "support/harness.h"

namespace {

using game::goals::Barrier;
using game::levelflow::LevelManager;

// Runs a barrier beside an arm whose two clips swing it between 0 and 80 degrees, and watches both
// from outside. Road puts the arm and the barrier on separate objects, linked through barrierTube,
// and sets both waits before the first frame runs. The barrier then chooses the movement, the
// arm's player turns it into an angle, and the tests read barrierState, waiting and that angle as
// frames pass.
zep::AnimationClip swing(const char* name, float from, float to) {
  zep::AnimationClip c;
  c.name = name;
  c.rotationKeys = {{0, {0, 0, from}}, {2, {0, 0, to}}};  // two seconds, about z
  return c;
}

struct Road {
  zep::test::Harness h;
  zep::SceneObject* arm = nullptr;
  zep::AnimationPlayer* player = nullptr;
  Barrier* barrier = nullptr;

  Road(int timeUp, int timeDown, bool withPlayer = true) {
    arm = &h.app().createObject("BarrierTube");
    if (withPlayer) addPlayer();
    barrier = &h.app().createObject("Barrier").addComponent<Barrier>();
    barrier->barrierTube = arm;
    barrier->timeUp = timeUp;
    barrier->timeDown = timeDown;
  }
  void addPlayer() {
    player = &arm->addComponent<zep::AnimationPlayer>();
    player->addClip(swing("BarrierUp", 0, 80));
    player->addClip(swing("BarrierDown", 80, 0));
  }
  float angle() const { return arm->transform().localEulerAngles().z; }
};

TEST(Barrier, RisesInTheFirstFrameThenAlternatesEachMovementWithItsOwnWait) {
  Road road(/*timeUp=*/2, /*timeDown=*/3);
  road.h.frame();
  EXPECT_EQ(road.barrier->barrierState, "up");
  EXPECT_TRUE(road.barrier->waiting);
  EXPECT_TRUE(road.player->isPlaying("BarrierUp"));

  struct Start {
    double time;
    std::string state, clip;
  };
  std::vector<Start> starts{{0.0, "up", "BarrierUp"}};
  // 720 frames make twelve seconds at sixty a second. With waits of 2 and 3 the movements begin
  // near 0, 2, 5, 7 and 10, which gives the five entries required below.
  for (int i = 0; i < 12 * 60; ++i) {
    road.h.frame();
    if (road.barrier->barrierState != starts.back().state)
      starts.push_back({road.h.app().time().time(), road.barrier->barrierState,
                        road.player->currentClip() ? road.player->currentClip()->name : ""});
  }
  ASSERT_GE(starts.size(), 5u);
  const double dt = road.h.dt;
  for (size_t i = 1; i < starts.size(); ++i) {
    SCOPED_TRACE(i);
    const bool lowering = starts[i].state == "down";
    EXPECT_EQ(starts[i].state, lowering ? "down" : "up");
    EXPECT_EQ(starts[i].state, i % 2 ? "down" : "up");
    EXPECT_EQ(starts[i].clip, lowering ? "BarrierDown" : "BarrierUp");
    // A movement starts in the first frame after the previous one's wait is over.
    const double wait = lowering ? 2.0 : 3.0;
    EXPECT_GE(starts[i].time - starts[i - 1].time, wait);
    // The wait belongs to the movement before: a lowering follows the rise's 2 seconds, a rise the
    // lowering's 3. The spare frames also cover the first entry, which is entered as 0.0 rather
    // than read from the clock.
    EXPECT_LE(starts[i].time - starts[i - 1].time, wait + 2 * dt);
  }
}

TEST(Barrier, AnEndedRunFreezesTheArmWhereItsClipHadGot) {
  Road road(5, 5);
  road.h.seconds(1.0f);
  const float halfway = road.angle();
  // One second into a two-second swing to 80 degrees is 40. At sixty frames a second one frame
  // turns the arm about 0.67 degrees, which fits the tolerance of 1 used after the run ends.
  EXPECT_NEAR(halfway, 40, 2);

  LevelManager::gameEnded = true;
  road.h.frame();
  const float frozen = road.angle();
  EXPECT_NEAR(frozen, halfway, 1.0f) << "at most the last frame's movement";
  EXPECT_FALSE(road.player->isPlaying());
  // Together with the first second this outlasts the 5-second wait, so a lowering would have begun
  // by now.
  road.h.seconds(6.0f);
  EXPECT_FLOAT_EQ(road.angle(), frozen);
  EXPECT_EQ(road.barrier->barrierState, "up") << "no lowering starts";
  EXPECT_FALSE(road.barrier->waiting) << "the running wait still ran to its end";
}

TEST(Barrier, WaitsForItsArmsAnimationPlayer) {
  Road road(5, 5, /*withPlayer=*/false);
  road.h.seconds(1.0f);
  EXPECT_EQ(road.barrier->barrierState, "down");
  EXPECT_FALSE(road.barrier->waiting);
  // The barrier has already run for a second here, so looking for the player once at the start
  // would not be enough.
  road.addPlayer();
  road.h.frame();
  EXPECT_EQ(road.barrier->barrierState, "up");
  EXPECT_TRUE(road.player->isPlaying("BarrierUp"));
}

}  // namespace
