// Warm frames of the menu and results screens allocate nothing: the level map rebuilding
// 21 buttons from the saved progress, the results row and the open pause overlay, and an
// interstitial show waiting for its advert.
#include <gtest/gtest.h>

#include <string>

#include "engine/ads/ads.h"
#include "engine/ads/house_ad_network.h"
#include "engine/ui/ui_image.h"
#include "game/ads/r_reklamgoster.h"
#include "game/ads/r_reklamiste.h"
#include "game/levelflow/load_level_button.h"
#include "game/levelflow/oyunskorekrni.h"
#include "game/levelflow/pausemenu.h"
#include "game/levelflow/sonrakimenu.h"
#include "support/alloc_counter.h"
#include "support/harness.h"

namespace {

using namespace game::levelflow;

// The allocation check needs the warm frames first: one-time work such as starting components
// falls in the frames before the counter exists, so just the steady state is measured.
TEST(ScreensAllocation, TheLevelMapRebuildsItsButtonsWithoutAllocating) {
  zep::test::Harness h;
  // The textures are in place before any button runs, so the map finds its pictures by name.
  for (int n = 1; n <= 21; ++n)
    h.app().textures().add("BotonLevel" + std::to_string(n), zep::Image{1, 1, {0, 0, 0, 255}});
  for (const char* name : {"BotonLevelCandado", "Stars_", "Stars_0", "Stars_2"})
    h.app().textures().add(name, zep::Image{1, 1, {0, 0, 0, 255}});
  // Progress is stored for levels 1 and 2 alone, so the map has both levels with saved state and
  // levels with none to draw.
  h.prefs().setString("level1star", "2");
  h.prefs().setString("level2", "unlocked");
  auto& page1 = h.app().createObject("Page1");
  auto& page2 = h.app().createObject("Page2");
  page2.setActive(false);
  // Levels 1 to 12 sit on the active page and 13 to 21 on the inactive one. The x offset wraps at
  // 12, so level 11 is at 1100 and level 12 back at 0.
  for (int n = 1; n <= 21; ++n) {
    auto& o = h.app().createObject("Level" + std::to_string(n), n <= 12 ? &page1 : &page2);
    o.addComponent<zep::UiImage>().setPixelInset({100.0f * static_cast<float>(n % 12), 0, 90, 90});
    h.app().createObject("Stars", &o).addComponent<zep::UiImage>();
    o.addComponent<LoadLevelButton>().levelToLoad = n;
  }
  auto& pages = h.app().createObject("PageSwitch");
  pages.addComponent<zep::UiImage>().setPixelInset({1180, 600, 90, 90});
  auto& s = pages.addComponent<sonrakimenu>();
  s.sekme1 = &page1;
  s.sekme2 = &page2;
  h.frame(3);
  // The buttons cover y 0 to 90 and the page switch starts at x 1180, so this point hits neither.
  // The finger stays down through the counted frames, which keeps the touch path in the
  // measurement.
  h.touchBegin(0, {640, 600});  // a finger resting on the map between the buttons
  h.frame(3);

  zep::test::AllocationCount count;
  h.frame(120);
  EXPECT_EQ(count.allocations(), 0u);
}

TEST(ScreensAllocation, ResultsRowAndAnOpenPauseScreenDrawWithoutAllocating) {
  zep::test::Harness h;
  auto& results = h.app().createObject("Results");
  for (Botton kind : {Botton::menu, Botton::repetir, Botton::siguiente}) {
    auto& o = h.app().createObject("Button", &results);
    o.addComponent<zep::UiImage>();
    o.addComponent<oyunskorekrni>().tipoBotton = kind;
  }
  auto& button = h.app().createObject("Pause");
  button.addComponent<zep::UiImage>().setPixelInset({1180, 620, 80, 80});
  auto& menu = h.app().createObject("PauseMenu").addComponent<pausemenu>();
  menu.pauseButton = button.getComponent<zep::UiImage>();
  h.frame(2);
  h.tap({1220, 660});
  // Without this check a tap that missed would leave the overlay closed and the count would pass
  // while measuring the wrong screen.
  ASSERT_TRUE(menu.pausemi);
  h.frame(3);

  zep::test::AllocationCount count;
  h.frame(120);
  EXPECT_EQ(count.allocations(), 0u);
  EXPECT_EQ(h.gui().size(), 9u) << "three veils, three buttons, the key list's box and texts";
}

TEST(ScreensAllocation, AShowWaitingForItsAdvertPollsWithoutAllocating) {
  zep::test::Harness h;
  // The long latency keeps the advert unloaded for the whole count; the last expectation confirms
  // that the wait never ended.
  h.app().system<zep::Ads>().houseNetwork()->settings().latencySeconds = 10;
  // The request gets a frame of its own before the show object exists, so there is already an
  // advert to wait for.
  h.app().createObject("Request").addComponent<game::ads::r_reklamiste>();
  h.frame();
  h.app().createObject("Show").addComponent<game::ads::r_reklamgoster>();
  h.frame(3);

  zep::test::AllocationCount count;
  h.frame(120);
  EXPECT_EQ(count.allocations(), 0u);
  EXPECT_FALSE(game::ads::r_reklamiste::reklamObjesi.ad->isLoaded());
}

}  // namespace
