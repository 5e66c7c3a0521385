/*
 * Polls the touches of the current frame and hit-tests them against four pictures, acting at once
 * through the app and its device. It keeps no state of its own between frames, so what happens
 * depends only on the touches that began in this one.
 */
#include "game/menus/anasayfa_textured.h"

#include "engine/app/app.h"
#include "game/menus/store_links.h"

namespace game::menus::textured {

ZEP_REGISTER(anasayfa, "textured.anasayfa") {
  f.field("img_start", &anasayfa::img_start);
  f.field("img_free", &anasayfa::img_free);
  f.field("img_more", &anasayfa::img_more);
  f.field("img_exit", &anasayfa::img_exit);
  f.field("banergizle", &anasayfa::banergizle);
}

void anasayfa::update() {
  zep::App& a = zep::appOf(*this);
  if (!a.device().isMobile()) return;
  const zep::Input& input = a.input();
  for (int i = 0; i < input.touchCount(); ++i) {
    const zep::Touch& t = input.touch(i);
    // Without this check a finger resting on a picture would trigger its action again every frame.
    if (t.phase != zep::TouchPhase::Began) continue;
    if (img_start->hitTest(t.position)) {
      banergizle->setActive(true);
      a.loadScene("main_menu");
    }
    if (img_free->hitTest(t.position))
      a.device().openUrl("market://details?id=com.drossel.kavintfree");
    if (img_more->hitTest(t.position))
      a.device().openUrl(menus::developerPage(a.device().webSettings(), "pelvarin"));
    if (img_exit->hitTest(t.position)) a.device().quit();
  }
}

}  // namespace game::menus::textured
