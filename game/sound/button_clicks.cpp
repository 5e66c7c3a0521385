/*
 * Gathers clicks from two sources into one flag per frame: touches or the mouse tested against the
 * scene's images, and the GUI's own running click count. However many presses meet in a frame,
 * update() plays a single sound. The count last heard lives in HeardClicks rather than in the
 * component, so a new scene's component carries on from it.
 */
#include "game/sound/button_clicks.h"

#include "engine/app/app.h"
#include "game/menus/screen_layout.h"
#include "game/sound/sound_settings.h"

namespace game::sound {

ZEP_REGISTER(ButtonClicks, "ButtonClicks") {
  f.field("clickSound", &ButtonClicks::clickSound);
  f.field("volume", &ButtonClicks::volume);
}

void ButtonClicks::awake() {
  applySoundSettings(zep::appOf(*this));
  images_.reserve(64);
}

bool ButtonClicks::isButton(const zep::UiImage& image, int screenWidth, int screenHeight) {
  if (!image.isActiveAndEnabled() || image.texture().name().empty()) return false;
  const zep::Rect r = image.screenRect(screenWidth, screenHeight);
  // On an 800 by 480 screen the limit is 153600 square pixels, so an 800 by 200 strip still
  // passes.
  if (r.width * r.height >
      0.4f * static_cast<float>(screenWidth) * static_cast<float>(screenHeight))
    return false;
  for (const auto& c : image.object().components()) {
    auto* b = dynamic_cast<const zep::Behaviour*>(c.get());
    if (!b || !b->enabled()) continue;
    if (auto* layout = dynamic_cast<const menus::BotonesResultado*>(b)) {
      // Skips only this behaviour: another enabled one on the same object can still make it a
      // button.
      if (layout->tipoBoton == menus::Boton::kutu || layout->tipoBoton == menus::Boton::yildiz)
        continue;
    }
    return true;
  }
  return false;
}

bool ButtonClicks::pressedOnButton(glm::vec2 point) {
  const glm::ivec2 screen = zep::appOf(*this).backend().screenSize();
  // The list is gathered afresh for each press, so no pointer from an earlier search is used;
  // clearing it keeps its memory.
  images_.clear();
  for (const auto& root : world().roots()) root->getComponentsInChildren(images_);
  for (const zep::UiImage* image : images_)
    if (image->hitTest(point) && isButton(*image, screen.x, screen.y)) return true;
  return false;
}

void ButtonClicks::update() {
  const zep::Input& input = world().input();
  bool clicked = false;
  for (int i = 0; i < input.touchCount() && !clicked; ++i) {
    const zep::Touch& t = input.touch(i);
    clicked = t.phase == zep::TouchPhase::Began && pressedOnButton(t.position);
  }
  if (!clicked && input.touchCount() == 0 && input.mouseButtonDown(0))
    clicked = pressedOnButton(input.mousePosition());
  std::uint64_t& heard = world().system<HeardClicks>().count;
  const std::uint64_t gui = zep::appOf(*this).gui().clickCount();
  // Compares for a difference, not a step of one, so several GUI clicks since the last update are
  // heard as one.
  if (gui != heard) clicked = true;
  heard = gui;
  if (clicked) click();
}

void ButtonClicks::click() {
  zep::AudioSource* s = clickSound.tryGet();
  if (!s) s = object().getComponent<zep::AudioSource>();
  if (s) s->playOneShot("click", volume);
}

}  // namespace game::sound
