// Axis-aligned rectangle (x, y, width, height). The same type serves screen-space pixel
// rectangles (origin bottom-left, y up) and immediate-mode GUI rectangles (origin top-left,
// y down); the caller knows which frame it is in.
//
// Containment includes the minimum edges and excludes the maximum edges:
// x <= p.x < x + width and y <= p.y < y + height. Two rectangles that share an edge
// therefore never both contain a point on it. A rectangle of negative width or height
// contains nothing.
#pragma once

#include <glm/vec2.hpp>

namespace zep {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

  constexpr bool contains(glm::vec2 p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace zep
