// The home menus' column of buttons is placed for a landscape screen: its x comes from the
// width and its width from the height, so where the screen is narrower than the design
// (below W / H = 1.48 for x = W / 1.55 and width = H / 1.9, and every portrait screen) the
// column runs off the right edge. There the width shrinks so the column ends a fortieth of
// the width inside the edge; where it fits, it is left exactly as laid out.
#pragma once

#include <algorithm>

namespace game::menus {

inline float columnWidthOnScreen(float x, float width, float screenWidth) {
  if (x + width <= screenWidth) return width;
  return std::max(0.0f, screenWidth - screenWidth / 40.0f - x);
}

}  // namespace game::menus
