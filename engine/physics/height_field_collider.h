// A static height-field terrain: a grid of heights, cheaper to store and to collide with
// than the same ground as a triangle mesh. For static objects (terrain); it gives a body no
// volume, so it is no shape for a dynamic one.
//
// The grid has `columns` samples along the object's x and `rows` along its z, `cellSize`
// metres apart, centred on the object's origin (plus `center`); heights are metres above
// that origin along y, row after row (all the columns of the first z row, then the next).
// A grid with fewer than 2 x 2 samples, or too few heights, collides with nothing. After
// changing the data call setHeights (or markShapeChanged) so the next step rebuilds it.
#pragma once

#include <vector>

#include "engine/physics/collider.h"

namespace zep {

class HeightFieldCollider : public Collider {
  ZEP_COMPONENT(HeightFieldCollider)
 public:
  int columns = 0;
  int rows = 0;
  float cellSize = 1.0f;
  std::vector<float> heights;

  void setHeights(int columns, int rows, std::vector<float> heights);

  ShapeKey shapeKey() const override;
  std::unique_ptr<btCollisionShape> buildShape(glm::vec3 scale) const override;
  float volume(glm::vec3 scale) const override;

 private:
  int version_ = 0;
};

}  // namespace zep
