/*
 * Switches between two panels, with the parity of sayi deciding which one comes next. update()
 * looks for a press, by touch on mobile devices and by mouse elsewhere, and press() swaps the
 * panels and the picture before counting.
 */
#include "game/levelflow/sonrakimenu.h"

#include "engine/app/app.h"

namespace game::levelflow {

ZEP_REGISTER(sonrakimenu, "sonrakimenu") {
  f.field("sekme1", &sonrakimenu::sekme1);
  f.field("sekme2", &sonrakimenu::sekme2);
  f.field("sayi", &sonrakimenu::sayi);
  f.field("resim1", &sonrakimenu::resim1);
  f.field("resim2", &sonrakimenu::resim2);
}

zep::UiImage& sonrakimenu::element() {
  zep::UiImage* own = object().getComponent<zep::UiImage>();
  if (!own) throw zep::MissingReference();
  return *own;
}

// Only the count is reset, not the panels, so the scene has to open with sekme1 shown for the
// first press to change anything.
void sonrakimenu::start() { sayi = 0; }

void sonrakimenu::update() {
  const zep::Input& input = world().input();
  if (world().device().isMobile()) {
    for (int i = 0; i < input.touchCount(); ++i) {
      const zep::Touch& t = input.touch(i);
      if (t.phase == zep::TouchPhase::Began && element().hitTest(t.position)) press();
    }
  } else if (input.mouseButtonDown(0) && element().hitTest(input.mousePosition())) {
    press();
  }
}

void sonrakimenu::press() {
  if (sayi % 2 == 0) {
    sekme1->setActive(false);
    sekme2->setActive(true);
    element().setTexture(resim2);
  } else {
    sekme1->setActive(true);
    sekme2->setActive(false);
    element().setTexture(resim1);
  }
  ++sayi;
}

}  // namespace game::levelflow
