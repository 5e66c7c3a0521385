// The layout components: each sits on the object of a screen-space textured element and,
// when it starts, sizes and places that element from the screen size by its kind's row in
// a layout table (layout_tables.h). Width, height, x and y are written one at a time, in
// that order, each over the element's current rectangle. A later change of screen size is
// not followed. An object without an element stops the start; nothing is reported.
#pragma once

#include "engine/core/component.h"
#include "engine/math/rect.h"
#include "game/menus/layout_tables.h"

namespace game::menus {

// Writes r into the element on `owner`'s object: width, height, x, then y.
void applyLayout(zep::Component& owner, const zep::Rect& r);

// The 20-level map and the textured home menu ("dizayn": design).
class mainmenu_dizayn : public zep::Behaviour {
  ZEP_COMPONENT(mainmenu_dizayn)
 public:
  levelmy tipoBoton = levelmy::l1;  // "tipo botón": which element this is
  void start() override;
};

// The 21-level map with its wide banner.
class f_mainmenu_dizayn : public zep::Behaviour {
  ZEP_COMPONENT(f_mainmenu_dizayn)
 public:
  level tipoBoton = level::l1;
  void start() override;
};

// The in-level controls and the results panel ("botones resultado": result buttons).
class BotonesResultado : public zep::Behaviour {
  ZEP_COMPONENT(BotonesResultado)
 public:
  Boton tipoBoton = Boton::menu;
  void start() override;
};

}  // namespace game::menus
