#include "game/ads/tanitim.h"

#include <algorithm>

#include "engine/app/app.h"

namespace game::ads {

ZEP_REGISTER(tanitim, "tanitim") {
  f.field("btnTexture", &tanitim::btnTexture);
  f.field("tanitimTexture", &tanitim::tanitimTexture);
  f.field("dokunTexture", &tanitim::dokunTexture);
  f.field("elemanlar", &tanitim::elemanlar);
  f.field("goster", &tanitim::goster);
}

void tanitim::start() {
  goster = 1;
  elemanlar->setActive(false);
  const zep::Input& in = world().input();
  const auto W = static_cast<float>(in.screenWidth()), H = static_cast<float>(in.screenHeight());
  zep::Rect r = tanitimTexture->pixelInset();
  r.width = H + H / 2.4f;
  r.height = H / 1.2f;
  tanitimTexture->setPixelInset(r);
  r = tanitimTexture->pixelInset();
  r.x = (W - r.width) * 0.5f;
  r.y = (H - r.height) * 0.5f - 10;
  tanitimTexture->setPixelInset(r);
  zep::Rect t = dokunTexture->pixelInset();
  t.width = H + H / 3.8f;
  t.height = H / 1.2f;
  dokunTexture->setPixelInset(t);
  t = dokunTexture->pixelInset();
  const zep::Rect picture = tanitimTexture->pixelInset();
  t.x = (W - picture.width) * 0.5f;
  t.y = (H - picture.height) * 0.5f - 10;
  dokunTexture->setPixelInset(t);
}

void tanitim::update() {
  if (zep::appOf(*this).prefs().getInt("grgr42", 1) != 1 || goster != 1 ||
      !world().device().isMobile())
    return;
  const zep::Input& in = world().input();
  const auto W = static_cast<float>(in.screenWidth()), H = static_cast<float>(in.screenHeight());
  // The touch area stops short of the close button but not by its whole width; a touch on
  // the button closes the overlay (onGui) and must not also open the store.
  const zep::Rect close = closeButton(W, H);
  for (int i = 0; i < in.touchCount(); ++i) {
    const zep::Touch& touch = in.touch(i);
    if (close.contains(in.toGui(touch.position))) continue;
    if (touch.phase == zep::TouchPhase::Began && dokunTexture->hitTest(touch.position)) {
      zep::appOf(*this).takeTouchFromGui(
          touch);  // the menu coming back under it must not take it too
      dismiss();
      world().device().openUrl(kStoreLink);
    }
  }
}

void tanitim::onGui(zep::Gui& gui) {
  if (goster != 1) return;
  gui.setBackgroundColor(zep::Color::clear());
  const auto W = static_cast<float>(gui.screenWidth()), H = static_cast<float>(gui.screenHeight());
  if (gui.button(closeButton(W, H), btnTexture)) dismiss();
}

zep::Rect tanitim::closeButton(float W, float H) {
  const zep::Rect picture = tanitimTexture->pixelInset();
  const float side = W * 0.125f;
  // The picture's size follows the screen height, so on a portrait screen it is wider than
  // the screen and the button would stand off its right edge, leaving the menu hidden for
  // good; it is kept on the screen (on landscape screens it always is).
  const float x = std::min((W + picture.width) * 0.5f - W / 10, W - side);
  return {x, (H - picture.height) * 0.5f - 10, side, side};
}

void tanitim::dismiss() {
  tanitimTexture->setEnabled(false);
  dokunTexture->setEnabled(false);
  elemanlar->setActive(true);
  goster = 2;
}

}  // namespace game::ads
