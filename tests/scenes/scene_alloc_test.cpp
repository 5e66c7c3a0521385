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

// The key lists draw texts built when they open: the pause screen's and the F1 box's.
TEST(SceneAllocations, ThePauseScreenAndTheF1BoxListTheKeysWithoutAllocating) {
  scenes_test::ContentHarness m("level_1");
  m.h.seconds(1.0f);  // the interstitial asked for at the start has loaded
  for (const zep::Key key : {zep::Key::Escape, zep::Key::F1}) {
    SCOPED_TRACE(static_cast<int>(key));
    m.h.keyDown(key);
    m.h.frame();
    m.h.keyUp(key);
    m.h.frame(3);
    bool listed = false;
    for (const zep::GuiDraw& d : m.h.gui())
      listed = listed || d.text.find("F1  these keys") != std::string::npos;
    ASSERT_TRUE(listed);
    zep::test::AllocationCount count;
    m.h.frame(120);
    EXPECT_EQ(count.allocations(), 0u);
    m.h.keyDown(key);  // closed again
    m.h.frame();
    m.h.keyUp(key);
    m.h.frame();
  }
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
