// Finding room on a crowded screen: the place for a rectangle that keeps a gap from every
// rectangle already there, nearest to where it is wanted. Used to lay the level HUD out
// around the touch controls on any screen shape. GUI pixels (origin top-left, y down).
#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <span>

#include "engine/math/rect.h"

namespace game::driving {

inline bool rectsMeet(const zep::Rect& a, const zep::Rect& b, float gap) {
  return a.x < b.xMax() + gap && b.x < a.xMax() + gap && a.y < b.yMax() + gap &&
         b.y < a.yMax() + gap;
}

// The top-left corner, on a grid of `step` pixels inside `bounds`, of a w × h rectangle
// that comes no nearer than `gap` to any of `taken`, whose centre is nearest to `want`;
// nothing when there is no such place.
inline std::optional<glm::vec2> freeSpot(const zep::Rect& bounds, float w, float h,
                                         std::span<const zep::Rect> taken, glm::vec2 want,
                                         float gap, float step) {
  std::optional<glm::vec2> best;
  float bestDistance = 0;
  for (float y = bounds.y; y + h <= bounds.yMax(); y += step)
    for (float x = bounds.x; x + w <= bounds.xMax(); x += step) {
      const zep::Rect r{x, y, w, h};
      bool clear = true;
      for (const zep::Rect& t : taken)
        if (rectsMeet(r, t, gap)) {
          clear = false;
          break;
        }
      if (!clear) continue;
      const glm::vec2 d = r.center() - want;
      const float distance = d.x * d.x + d.y * d.y;
      if (!best || distance < bestDistance) {
        best = glm::vec2(x, y);
        bestDistance = distance;
      }
    }
  return best;
}

}  // namespace game::driving
