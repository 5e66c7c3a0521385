#include "game/menus/layout_tables.h"

namespace game::menus {

namespace {

// Divisors of the grid's columns and rows: x = 0.5 W + W / dc, y = 0.5 H + H / dr.
constexpr float kColumn[7] = {-1.8f, -2.32f, -3.2f, -5.25f, -14.5f, 20.3f, 5.9f};
// Each strip row lies a little below its button row: with H = 600 the buttons are at about 615.8,
// 462.2 and 310, the strips at 571.5, 420 and 263.6.
constexpr float kButtonRow[3] = {1.9f, 3.7f, 60.0f};
constexpr float kStripRow[3] = {2.21f, 5.0f, -16.5f};

// Cells count from 1, row by row. Cell 9 gives 8 % 7 = 1, the second column, so W = 1300 puts it
// at 650 - 560.3 = 89.7. A cell below 1 would index before the table.
float columnX(int cell, float w) { return 0.5f * w + w / kColumn[(cell - 1) % 7]; }

// W div n, H div n: the integer division of the screen size, then a float.
float div(int size, int n) { return static_cast<float>(size / n); }

}  // namespace

zep::Rect levelButtonCell(int cell, int W, int H) {
  const float w = static_cast<float>(W), h = static_cast<float>(H);
  // (cell - 1) / 7 is the row and must stay within 0 to 2, so 21 is the last valid cell. Both
  // sides come from the width, which keeps the button square.
  return {columnX(cell, w), 0.5f * h + h / kButtonRow[(cell - 1) / 7], w / 13.0f, w / 13.0f};
}

zep::Rect starStripCell(int cell, int W, int H) {
  const float w = static_cast<float>(W), h = static_cast<float>(H);
  return {columnX(cell, w), 0.5f * h + h / kStripRow[(cell - 1) / 7], w / 13.0f, w / 35.0f};
}

zep::Rect layoutRect(levelmy kind, int W, int H) {
  const int k = static_cast<int>(kind);
  const float w = static_cast<float>(W), h = static_cast<float>(H);
  // l1 has the value 0, hence the + 1; lsonraki has the value 20 and so takes cell 21.
  if (k <= static_cast<int>(levelmy::lsonraki)) return levelButtonCell(k + 1, W, H);
  if (k <= static_cast<int>(levelmy::y20))
    return starStripCell(k - static_cast<int>(levelmy::y1) + 1, W, H);
  const float bw = h / 2.4f, bh = h / 8.42f, bx = w / 40.0f;
  switch (kind) {
    // The width follows the height alone, about 1.83 times it: H = 600 gives 1100 whatever W is.
    case levelmy::anasayfaekran: return {0.0f, 0.0f, h + h / 1.2f, h};
    case levelmy::start: return {bx, h / 1.4f, bw, bh};
    case levelmy::free: return {bx, h / 1.75f, bw, bh};
    case levelmy::more: return {bx, h / 2.32f, bw, bh};
    default: return {bx, h / 3.5f, bw, bh};  // exit
  }
}

zep::Rect layoutRect(level kind, int W, int H) {
  const int k = static_cast<int>(kind);
  const float w = static_cast<float>(W), h = static_cast<float>(H);
  if (k <= static_cast<int>(level::l21)) return levelButtonCell(k + 1, W, H);
  // lsonraki and reklam sit between l21 and y1 in the enum, so they fail both range tests and are
  // handled below.
  if (k >= static_cast<int>(level::y1))
    return starStripCell(k - static_cast<int>(level::y1) + 1, W, H);
  // Here l21 fills cell 21, so the next-page button needs a place outside the grid.
  if (kind == level::lsonraki)
    return {0.5f * w + w / 3.55f, 0.5f * h + h / 1.57f, w * 0.0625f, w * 0.0625f};
  return {w / 28.0f, h - h / 1.5f, w / 1.5f, w / 13.0f};  // reklam
}

zep::Rect layoutRect(Boton kind, int W, int H) {
  const float w = static_cast<float>(W), h = static_cast<float>(H);
  const float resultsY = div(H, 2) - div(H, 4);
  switch (kind) {
    case Boton::menu: return {div(W, 2) - div(W, 4), resultsY, w / 6.5f, w / 6.5f};
    case Boton::repetir: return {div(W, 2) - div(W, 15), resultsY, w / 6.5f, w / 6.5f};
    case Boton::siguiente: return {div(W, 2) + div(W, 9), resultsY, w / 6.5f, w / 6.5f};
    case Boton::kutu: return {div(W, 2) - w / 3.5f, h / 5.0f, w / 1.7f, h / 1.5f};
    case Boton::yildiz: {
      // The star strip stands a twenty-fifth of the height above the middle, unless that
      // puts it over the results buttons (wide screens, W / H > 1.885): then a hundredth of
      // the height above their top.
      const float own = div(H, 2) + h / 25.0f;
      const float buttonsTop = resultsY + w / 6.5f;
      if (own >= buttonsTop) return {div(W, 2) - w / 7.5f, own, w / 3.5f, w / 11.0f};
      // Raised, it must also end under the result text (centred at H / 1.37, its font
      // W / 800 × 22): the strip keeps its shape and centre, only smaller.
      const float y = buttonsTop + h / 100.0f;
      const float textBottom = h / 1.37f - 0.5f * (w / 800.0f * 22.0f);
      const float height = std::min(w / 11.0f, textBottom - h / 100.0f - y);
      const float width = w / 3.5f * (height / (w / 11.0f));
      const float centre = div(W, 2) - w / 7.5f + w / 7.0f;
      return {centre - width / 2.0f, y, width, height};
    }
    case Boton::gaz: return {w - w / 6.7f, 0.0f, w / 8.5f, w / 5.0f};
    case Boton::fren: return {w - w / 3.2f, 0.0f, w / 8.5f, w / 7.0f};
    case Boton::vites: return {w - w / 6.7f, h - h / 1.7f, w / 6.7f, w / 7.0f};
    case Boton::timer: return {-0.5f * w + 0.5f * (w / 10.0f), -h / 14.0f, w / 10.0f, w / 12.0f};
    case Boton::pause: return {2.0f, h - w / 12.0f, w / 12.5f, w / 12.5f};
    case Boton::cameraa:
      return {(w - 3.0f) - w / 12.0f, (h - 2.0f) - w / 12.0f, w / 13.0f, w / 13.0f};
    case Boton::elfreni: return {w - w / 4.5f, h - h / 1.65f, w / 4.5f, w / 5.0f};
    case Boton::cikis: return {2.0f, h - h / 3.5f, w / 12.0f, w / 12.0f};
    case Boton::camerasol: return {4.0f, h - w / 11.5f, w / 12.5f, w / 12.5f};
    case Boton::camerasag: return {w / 12.5f + 12.0f, h - w / 11.5f, w / 12.5f, w / 12.5f};
  }
  return {};
}

}  // namespace game::menus
