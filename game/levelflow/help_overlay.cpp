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
  if (world().input().keyDown(zep::Key::F1)) shown = !shown;
  if (LevelManager::gameEnded) shown = false;
}

void HelpOverlay::onGui(zep::Gui& gui) {
  if (!shown) return;
  const float W = static_cast<float>(gui.screenWidth()), H = static_cast<float>(gui.screenHeight());
  const float width = W * 0.6f;
  const int size = fittedKeyHelpSize(width, H * 0.4f);
  const float height = static_cast<float>(size) * 1.2f * (kKeyHelpLines + 1);
  box = {(W - width) / 2.0f, (H - height) / 2.0f, width, height};
  look_.panel(panel_, 0, gui.screenWidth(), gui.screenHeight());
  menus::MenuLook::caption(text_, size);
  gui.setDepth(-1);  // over the wheel and the gauges
  gui.box(box, {}, panel_);
  gui.label({box.x + static_cast<float>(size) * 0.5f, box.y + static_cast<float>(size) * 0.6f,
             width, height},
            kKeyHelp, text_);
}

}  // namespace game::levelflow
