/*
 * Toggles the key list on F1 and draws it, gathering the controls' rectangles and laying the box
 * out again when it is stale or the screen size has changed.
 */
#include "game/levelflow/help_overlay.h"

#include <algorithm>

#include "engine/app/app.h"
#include "game/levelflow/key_help.h"
#include "game/levelflow/level_manager.h"

namespace game::levelflow {

ZEP_REGISTER(HelpOverlay, "HelpOverlay") {
  f.field("shown", &HelpOverlay::shown);
  f.field("box", &HelpOverlay::box);
}

void HelpOverlay::start() { look_.load(zep::appOf(*this).textures()); }

void HelpOverlay::update() {
  if (world().input().keyDown(zep::Key::F1)) {
    shown = !shown;
    keys_.markStale();  // the controls may have moved since it was last shown
  }
  // Comes after the key check, so F1 on an ended run cannot open the box.
  if (LevelManager::gameEnded) shown = false;
}

void HelpOverlay::onGui(zep::Gui& gui) {
  if (!shown) return;
  const int W = gui.screenWidth(), H = gui.screenHeight();
  if (keys_.needsLayout(W, H)) {
    levelControlRects(world(), W, H, taken_);
    // A failed layout clears the stale mark too, so the message is logged once per layout and not
    // on every pass.
    if (!keys_.layOut(W, H, taken_, {static_cast<float>(W) / 2, static_cast<float>(H) / 2}))
      world().log().write("HelpOverlay: no room for the key list on this screen");
  }
  box = keys_.placed() ? keys_.rect() : zep::Rect{};
  gui.setDepth(-1);  // over the wheel and the gauges
  keys_.draw(gui, look_);
}

}  // namespace game::levelflow
