/*
 * Rewrites one element's rectangle from the current screen size each frame, so a resize is
 * followed.
 */
#include "game/menus/ortala_bar.h"

#include "engine/app/app.h"

namespace game::menus {

ZEP_REGISTER(ORTALA, "ORTALA") { f.field("texture", &ORTALA::texture); }

void ORTALA::update() {
  const int W = world().input().screenWidth(), H = world().input().screenHeight();
  // With W = 801 and width 310, x is 400 - 155 = 245.
  const float width = texture->pixelInset().width;
  texture->setPixelInset(
      {static_cast<float>(W / 2) - 0.5f * width, static_cast<float>(H - 70), 310.0f, 50.0f});
}

}  // namespace game::menus
