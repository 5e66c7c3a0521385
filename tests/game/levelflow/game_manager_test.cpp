// The progress view: what its tables hold before and after it first reads the store, that
// a record written anywhere shows one frame later, and that the per-frame reread allocates
// nothing.
#include "game/levelflow/game_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/alloc_counter.h"
#include "support/harness.h"

namespace {

using game::levelflow::GameManager;

TEST(GameManager, TablesHoldWhatTheStoreReadsNotTheirStartingValues) {
  zep::test::Harness h;
  std::vector<std::string> locks(21, "locked"), stars(21, "0");
  locks[0] = "unlocked";
  EXPECT_EQ(GameManager::levels, locks) << "before any progress view started";
  EXPECT_EQ(GameManager::levelStars, stars);
  EXPECT_EQ(GameManager::totalLevels, 0);

  h.prefs().setString("level1", "locked");  // level 1 has no lock record of its own
  h.prefs().setString("level3", "unlocked");
  h.prefs().setString("level2star", "2");
  auto& gm = h.app().createObject("Progress").addComponent<GameManager>();
  h.frame();
  locks.assign(21, "");
  locks[0] = "unlocked";
  locks[2] = "unlocked";
  stars.assign(21, "");
  stars[1] = "2";
  EXPECT_EQ(GameManager::levels, locks);
  EXPECT_EQ(GameManager::levelStars, stars);
  EXPECT_EQ(GameManager::totalLevels, 21);
  EXPECT_EQ(gm.levelReached[0], "unlocked");
  EXPECT_EQ(gm.levelReached[1], "");
  EXPECT_EQ(gm.star[1], "2");
  EXPECT_EQ(GameManager::EstadoNivel(3), "unlocked");
  EXPECT_EQ(GameManager::EstrellasNivel(2), "2");
  EXPECT_EQ(GameManager::EstrellasNivel(21), "");

  h.prefs().setString("level21star", "1");
  h.prefs().setString("level21", "unlocked");
  h.frame();
  EXPECT_EQ(GameManager::EstrellasNivel(21), "1");
  EXPECT_EQ(GameManager::EstadoNivel(21), "unlocked");

  zep::test::AllocationCount count;
  h.frame(60);
  EXPECT_EQ(count.allocations(), 0u) << "the 41 keys are reread every frame";
}

}  // namespace
