/*
 * Sizes a text for the screen once and, separately, draws a fixed caption near a corner; the two
 * classes share no state. The caption's onGui relies on start having stored the screen size, since
 * the field begins at zero.
 */
#include "game/menus/yazicozunurluk.h"

#include "engine/app/app.h"
#include "engine/ui/ui_text.h"
#include "game/menus/menu_look.h"

namespace game::menus {

namespace text_scale {

ZEP_REGISTER(yazicozunurluk, "text_scale.yazicozunurluk") {}

void yazicozunurluk::start() {
  const float w = static_cast<float>(world().input().screenWidth());
  const float h = static_cast<float>(world().input().screenHeight());
  zep::UiText* text = object().getComponent<zep::UiText>();
  if (!text) throw zep::MissingReference();
  // The cast drops the fraction: a width of 1280 gives 35.2, so the size is 35.
  text->setFontSize(static_cast<int>(w / 800.0f * 22.0f));
  if (object().name() == "ResultLabel")
    transform().setLocalPosition({0.5f * w / w, (h / 1.37f) / h, 0.0f});
}

}  // namespace text_scale

namespace label {

ZEP_REGISTER(yazicozunurluk, "label.yazicozunurluk") {
  f.field("screenResolution", &yazicozunurluk::screenResolution);
}

void yazicozunurluk::start() {
  // Replaces any value the registered field was given before start.
  screenResolution = {static_cast<float>(world().input().screenWidth()),
                      static_cast<float>(world().input().screenHeight())};
}

void yazicozunurluk::onGui(zep::Gui& gui) {
  MenuLook::caption(gui.skin().label, 14);  // its own size: a 14 px line in its 20 px row
  gui.label({screenResolution.x - 110.0f, screenResolution.y - 30.0f, 100.0f, 20.0f},
            "Hello World!");
}

}  // namespace label

}  // namespace game::menus
