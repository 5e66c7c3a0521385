// Warm frames of the shipped scenes allocate nothing: the level map rebuilding its 21
// buttons from the saved progress every frame, and a level being driven with its clock
// ticking, its labels rewritten and the parking bay counting down.
#include <gtest/gtest.h>

#include "game/goals/parking_manager.h"
#include "scenes/content_scene.h"
#include "support/alloc_counter.h"

namespace {

TEST(SceneAllocations, TheLevelMapRefreshesWithoutAllocating) {
  scenes_test::ContentHarness m("main_menu");
  m.app().prefs().setString("level1star", "2");
  m.app().prefs().setString("level2", "unlocked");
  m.h.seconds(1.0f);  // pictures found, the banner loaded
  zep::test::AllocationCount count;
  m.h.frame(120);
  EXPECT_EQ(count.allocations(), 0u);
}

TEST(SceneAllocations, DrivingALevelWithItsClockRunningAllocatesNothing) {
  scenes_test::ContentHarness m("level_1");
  m.h.frame(10);
  m.h.touchBegin(0, m.image("Controls/Gas").screenRect(m.h.width, m.h.height).center());
  m.h.frame(50);
  // From 1 s to 4.5 s: three clock ticks, no new barrier movement (those start at 0 and 5 s).
  zep::test::AllocationCount count;
  m.h.frame(210);
  EXPECT_EQ(count.allocations(), 0u);
}

TEST(SceneAllocations, TheParkingCountdownAllocatesNothing) {
  scenes_test::ContentHarness m("level_2");
  auto& bay = *m.h.object("Bay").getComponent<game::goals::ParkingManager>();
  m.h.frame(10);
  m.h.touchBegin(0, m.image("Controls/Gas").screenRect(m.h.width, m.h.height).center());
  m.h.frame(240);
  m.h.touchEnd(0);
  m.h.touchBegin(1, m.image("Controls/Brake").screenRect(m.h.width, m.h.height).center());
  for (int i = 0; i < 60 && !bay.isFinish; ++i) m.h.frame();
  ASSERT_TRUE(bay.isFinish);
  m.h.frame(10);
  zep::test::AllocationCount count;
  m.h.frame(150);  // counting down 3, 2, 1
  EXPECT_EQ(count.allocations(), 0u);
  EXPECT_FALSE(bay.FinisheD);
}

}  // namespace
