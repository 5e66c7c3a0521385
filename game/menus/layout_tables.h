// The screen-relative layout tables: for every kind of element of the home menu, the two
// level maps and the in-level screens, its width, height, x and y as functions of the
// screen size W × H. Rectangles are screen pixels from the element's anchor (x right, y
// up). Everything is single precision; "W div n" is the integer division of the screen
// size, turned into a float afterwards. The layout components apply these once at start.
#pragma once

#include "engine/core/fields.h"
#include "engine/math/rect.h"

namespace game::menus {

// Kinds of the 20-level map and the textured home menu ("levelmy": my level).
// l1..l20 level buttons, lsonraki ("sonraki": next) the next-page button in cell 21,
// y1..y20 ("yıldız": star) the star strips under the buttons, anasayfaekran ("ana sayfa
// ekranı": home screen) the home background, then the four home buttons.
enum class levelmy {
  l1,
  l2,
  l3,
  l4,
  l5,
  l6,
  l7,
  l8,
  l9,
  l10,
  l11,
  l12,
  l13,
  l14,
  l15,
  l16,
  l17,
  l18,
  l19,
  l20,
  lsonraki,
  y1,
  y2,
  y3,
  y4,
  y5,
  y6,
  y7,
  y8,
  y9,
  y10,
  y11,
  y12,
  y13,
  y14,
  y15,
  y16,
  y17,
  y18,
  y19,
  y20,
  anasayfaekran,
  start,
  free,
  more,
  exit
};

// Kinds of the 21-level map: l1..l21, the next-page button, a wide banner ("reklam":
// advert) and the star strips y1..y21.
enum class level {
  l1,
  l2,
  l3,
  l4,
  l5,
  l6,
  l7,
  l8,
  l9,
  l10,
  l11,
  l12,
  l13,
  l14,
  l15,
  l16,
  l17,
  l18,
  l19,
  l20,
  l21,
  lsonraki,
  reklam,
  y1,
  y2,
  y3,
  y4,
  y5,
  y6,
  y7,
  y8,
  y9,
  y10,
  y11,
  y12,
  y13,
  y14,
  y15,
  y16,
  y17,
  y18,
  y19,
  y20,
  y21
};

// Kinds of the in-level screens (Spanish/Turkish): the results panel's menu, retry
// ("repetir") and next ("siguiente") buttons, its box ("kutu") and star strip ("yildiz");
// gas, brake ("fren"), gear lever ("vites"), the timer, pause, the camera button, the
// handbrake ("el freni"), exit ("çıkış") and the two camera-turn buttons (left, right).
enum class Boton {
  menu,
  repetir,
  siguiente,
  kutu,
  yildiz,
  gaz,
  fren,
  vites,
  timer,
  pause,
  cameraa,
  elfreni,
  cikis,
  camerasol,
  camerasag
};

// The level grid: seven columns, three rows, cells 1 to 21.
zep::Rect levelButtonCell(int cell, int W, int H);
zep::Rect starStripCell(int cell, int W, int H);

zep::Rect layoutRect(levelmy kind, int W, int H);
zep::Rect layoutRect(level kind, int W, int H);
zep::Rect layoutRect(Boton kind, int W, int H);

}  // namespace game::menus

ZEP_ENUM(game::menus::levelmy, "l1", "l2", "l3", "l4", "l5", "l6", "l7", "l8", "l9", "l10", "l11",
         "l12", "l13", "l14", "l15", "l16", "l17", "l18", "l19", "l20", "lsonraki", "y1", "y2",
         "y3", "y4", "y5", "y6", "y7", "y8", "y9", "y10", "y11", "y12", "y13", "y14", "y15", "y16",
         "y17", "y18", "y19", "y20", "anasayfaekran", "start", "free", "more", "exit");
ZEP_ENUM(game::menus::level, "l1", "l2", "l3", "l4", "l5", "l6", "l7", "l8", "l9", "l10", "l11",
         "l12", "l13", "l14", "l15", "l16", "l17", "l18", "l19", "l20", "l21", "lsonraki", "reklam",
         "y1", "y2", "y3", "y4", "y5", "y6", "y7", "y8", "y9", "y10", "y11", "y12", "y13", "y14",
         "y15", "y16", "y17", "y18", "y19", "y20", "y21");
ZEP_ENUM(game::menus::Boton, "menu", "repetir", "siguiente", "kutu", "yildiz", "gaz", "fren",
         "vites", "timer", "pause", "cameraa", "elfreni", "cikis", "camerasol", "camerasag");
