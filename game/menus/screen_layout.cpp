/*
 * Three components differ only in their enum of kinds: each start passes its kind to layOut, which
 * gets a rectangle from the matching layoutRect overload, and applyLayout writes it into the
 * element.
 */
#include "game/menus/screen_layout.h"

#include "engine/app/app.h"
#include "engine/ui/ui_image.h"

namespace game::menus {

ZEP_REGISTER(mainmenu_dizayn, "mainmenu_dizayn") {
  f.field("tipoBoton", &mainmenu_dizayn::tipoBoton);
}
ZEP_REGISTER(f_mainmenu_dizayn, "f_mainmenu_dizayn") {
  f.field("tipoBoton", &f_mainmenu_dizayn::tipoBoton);
}
ZEP_REGISTER(BotonesResultado, "BotonesResultado") {
  f.field("tipoBoton", &BotonesResultado::tipoBoton);
}

void applyLayout(zep::Component& owner, const zep::Rect& r) {
  zep::UiImage* element = owner.object().getComponent<zep::UiImage>();
  if (!element) throw zep::MissingReference();
  zep::Rect e = element->pixelInset();
  e.width = r.width;
  element->setPixelInset(e);
  // Reading the rectangle back before each write keeps whatever the element holds after the
  // previous one, so only one value changes at a time.
  e = element->pixelInset();
  e.height = r.height;
  element->setPixelInset(e);
  e = element->pixelInset();
  e.x = r.x;
  element->setPixelInset(e);
  e = element->pixelInset();
  e.y = r.y;
  element->setPixelInset(e);
}

namespace {
// Kind selects the table at compile time, which matters because equal names have different
// numbers: y1 is 21 in levelmy but 23 in level.
template <class Kind>
void layOut(zep::Component& c, Kind kind) {
  const zep::Input& in = c.world().input();
  applyLayout(c, layoutRect(kind, in.screenWidth(), in.screenHeight()));
}
}  // namespace

void mainmenu_dizayn::start() { layOut(*this, tipoBoton); }
void f_mainmenu_dizayn::start() { layOut(*this, tipoBoton); }
void BotonesResultado::start() { layOut(*this, tipoBoton); }

}  // namespace game::menus
