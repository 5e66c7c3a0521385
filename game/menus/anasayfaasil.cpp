/*
 * Draws a home menu of four buttons plus a square icon button that slowly swells and shrinks.
 * update() moves the icon's size one step per frame, and onGui() reads that size when it draws.
 * durum holds the direction and say the number of steps above the smallest size.
 */
#include "game/menus/anasayfaasil.h"

#include "engine/app/app.h"
#include "game/menus/button_column.h"

namespace game::menus {

ZEP_REGISTER(anasayfaasil, "anasayfaasil") {
  f.field("iconn", &anasayfaasil::iconn);
  f.field("genislik", &anasayfaasil::genislik);
  f.field("durum", &anasayfaasil::durum);
  f.field("say", &anasayfaasil::say);
}

void anasayfaasil::start() {
  look_.load(zep::appOf(*this).textures());
  durum = true;
  // The smallest icon side: a screen 1300 wide gives 200, and 35 steps of 0.4 take it to 214.
  genislik = static_cast<float>(world().input().screenWidth()) / 6.5f;
}

void anasayfaasil::update() {
  if (durum) {
    // Each turning point spends one frame changing only the direction, so say stays within 0 to 35
    // once it is there.
    if (say == 35) {
      durum = false;
    } else {
      ++say;
      genislik += 0.4f;
    }
  } else if (say != 0) {
    --say;
    genislik -= 0.4f;
  } else {
    durum = true;
  }
}

void anasayfaasil::onGui(zep::Gui& gui) {
  const int W = gui.screenWidth(), H = gui.screenHeight();
  const float w = static_cast<float>(W), h = static_cast<float>(H);
  look_.button(gui.skin().button, static_cast<int>(w / 800.0f * 25.0f), W, H);
  gui.setBackgroundColor(zep::Color::black());
  const float x = w / 1.55f, width = columnWidthOnScreen(x, h / 1.9f, w);
  // Whole-number division drops the fraction: a height of 724 gives 90, not 90.5.
  const float height = static_cast<float>(H / 8);
  zep::Device& device = world().device();
  if (gui.button({x, static_cast<float>(H / 5), width, height}, "PLAY"))
    world().loadScene("main_menu");
  if (gui.button({x, h / 2.6f, width, height}, "MIRVALE"))
    device.openUrl("market://details?id=com.quenlab.mirvale");
  if (gui.button({x, h / 1.77f, width, height}, "MORE"))
    device.openUrl("market://search?q=pub:\"brimtoft\"");
  if (gui.button({x, h / 1.35f, width, height}, "EXIT")) device.quit();
  // Set after the four buttons so that only the icon is drawn with the clear background.
  gui.setBackgroundColor(zep::Color::clear());
  if (gui.button({10, 10, genislik, genislik}, iconn))
    device.openUrl("market://details?id=com.quenlab.zepholt");
}

}  // namespace game::menus
