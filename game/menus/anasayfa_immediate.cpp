/*
 * Draws the home menu anew in each GUI pass and acts on a button in the pass that reports it
 * pressed. start() loads the look and fills the captions that onGui() then reads, replacing
 * whatever the registered fields held.
 */
#include "game/menus/anasayfa_immediate.h"

#include "engine/app/app.h"
#include "game/menus/button_column.h"
#include "game/menus/store_links.h"

namespace game::menus::immediate {

ZEP_REGISTER(anasayfa, "immediate.anasayfa") {
  f.field("oyna", &anasayfa::oyna);
  f.field("dil", &anasayfa::dil);
  f.field("more", &anasayfa::more);
  f.field("cikis", &anasayfa::cikis);
  f.field("hangidil", &anasayfa::hangidil);
}

void anasayfa::start() {
  look_.load(zep::appOf(*this).textures());
  hangidil = "eng";
  oyna = "PLAY";
  dil = "ZEPHOLT";
  more = "MORE";
  cikis = "EXIT";
}

void anasayfa::onGui(zep::Gui& gui) {
  const float w = static_cast<float>(gui.screenWidth()), h = static_cast<float>(gui.screenHeight());
  // The caption size follows the screen width: 25 at 800 pixels, 50 at 1600.
  look_.button(gui.skin().button, static_cast<int>(w / 800.0f * 25.0f), gui.screenWidth(),
               gui.screenHeight());
  gui.setBackgroundColor(zep::Color::black());
  // On 1280 x 720 the column starts at 800 and wants about 379, which fits; on 720 x 1280 it
  // starts at 450 and wants about 673, so it has to narrow.
  const float x = w / 1.6f, width = columnWidthOnScreen(x, h / 1.9f, w), height = h * 0.125f;
  zep::App& a = zep::appOf(*this);
  if (gui.button({x, h / 5.0f, width, height}, oyna)) {
    // This button is already drawn with the old caption, so the new one shows from the next pass.
    oyna = "LOADING..";
    a.loadScene("main_menu");
  }
  if (gui.button({x, h / 2.6f, width, height}, dil))
    a.device().openUrl("market://details?id=com.quenlab.zepholt");
  if (gui.button({x, h / 1.77f, width, height}, more))
    a.device().openUrl(developerPage(a.device().webSettings(), "brimtoft"));
  if (gui.button({x, h / 1.35f, width, height}, cikis)) a.device().quit();
}

}  // namespace game::menus::immediate
