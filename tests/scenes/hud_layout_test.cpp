// The level HUD on every phone shape: in every level, on each screen size and in portrait,
// nothing the HUD draws (the clock, task and description lines, the cargo counter, the
// dashboard's dials, bars and labels from the GUI's draw list) lies over a touch control or
// over another HUD element, and all of it is on the screen; the top-down view's button, which
// the layout places, is shown, on the screen and clear of every other control.
#include <gtest/gtest.h>

#include "game/driving/dash_board.h"
#include "scenes/touch_targets.h"

namespace {

using namespace scenes_test;

// Screen rectangles, from the top-left GUI frame where needed, with a negative height
// (the pedal bars grow upwards) made positive.
zep::Rect upright(zep::Rect r) {
  if (r.height < 0) {
    r.y += r.height;
    r.height = -r.height;
  }
  return r;
}

std::vector<Target> hud(ContentHarness& m) {
  std::vector<Target> out;
  for (const char* path :
       {"Level/Canvas/Timer", "Level/Canvas/Task", "Level/Canvas/Description", "CargoCount"}) {
    const zep::SceneObject* o = m.app().findPath(path);
    if (!o || !o->activeInHierarchy()) continue;
    const auto* text = o->getComponent<zep::UiText>();
    if (text->text().empty()) continue;
    out.push_back({path, text->estimatedScreenRect(m.h.width, m.h.height)});
  }
  // The dashboard's own draws: everything at its depth but the turned needles, which stay
  // inside their dials.
  const auto* dash = m.h.object("Truck/Dashboard").getComponent<game::driving::DashBoard>();
  int i = 0;
  for (const zep::GuiDraw& d : m.h.gui()) {
    ++i;
    if (d.depth != dash->depth || d.matrix != glm::mat3(1.0f)) continue;
    out.push_back({"dashboard " + d.kind + " " + d.texture + " #" + std::to_string(i),
                   fromGui(upright(d.rect), m.h.height)});
  }
  return out;
}

TEST(HudLayout, NoHudElementCoversAControlOrAnotherOnAnyScreen) {
  for (int level = 1; level <= 21; ++level) {
    const std::string scene = "level_" + std::to_string(level);
    for (const auto& s : kScreens) {
      SCOPED_TRACE(scene + " " + sizeName(s));
      auto opened = openOn(scene, s);
      ContentHarness& m = *opened;
      m.h.frame();  // the gauges draw where the layout of the first frame put them
      const std::vector<Target> shown = hud(m);
      ASSERT_GE(shown.size(), 8u) << "texts and gauges are drawn";
      expectApartOnScreen(shown, s.W, s.H);
      const std::vector<Target> touchable = levelControls(m);
      for (const Target& c : touchable)
        for (const Target& e : shown)
          EXPECT_FALSE(overlap(c.rect, e.rect)) << e.name << " lies over " << c.name;
      const std::string topView = "Level/CameraButton/TopView";
      const auto button = std::find_if(touchable.begin(), touchable.end(),
                                       [&](const Target& t) { return t.name == topView; });
      ASSERT_NE(button, touchable.end()) << "the top-down view's button is not shown";
      expectApartOnScreen({*button}, s.W, s.H);
      EXPECT_EQ(button->rect.width, m.image("Level/CameraButton").screenRect(s.W, s.H).width)
          << "the top-down view's button is the camera button's size";
      for (const Target& c : touchable) {
        if (c.name == topView) continue;
        EXPECT_FALSE(overlap(c.rect, button->rect)) << topView << " overlaps " << c.name;
      }
    }
  }
}

}  // namespace
