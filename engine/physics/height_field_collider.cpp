#include "engine/physics/height_field_collider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace zep {

ZEP_REGISTER(HeightFieldCollider, "HeightFieldCollider") {
  Collider::describeFields(f);
  f.field("columns", &HeightFieldCollider::columns);
  f.field("rows", &HeightFieldCollider::rows);
  f.field("cellSize", &HeightFieldCollider::cellSize).length();
  f.field("heights", &HeightFieldCollider::heights);
}

namespace {

// Bullet's height field only points at its samples; this one keeps its own copy.
struct HeightHolder {
  std::vector<float> samples;
};

class OwningHeightField : private HeightHolder, public btHeightfieldTerrainShape {
 public:
  // Bullet centres the field between its lowest and highest allowed height; allowing the
  // same distance above and below zero keeps a height of h at h above the object.
  OwningHeightField(int columns, int rows, std::vector<float> s, float reach)
      : HeightHolder{std::move(s)},
        btHeightfieldTerrainShape(columns, rows, samples.data(), -reach, reach, 1, false) {}
};

}  // namespace

void HeightFieldCollider::setHeights(int c, int r, std::vector<float> h) {
  columns = c;
  rows = r;
  heights = std::move(h);
  ++version_;
}

Collider::ShapeKey HeightFieldCollider::shapeKey() const {
  return {static_cast<float>(columns),        static_cast<float>(rows),     cellSize,
          static_cast<float>(heights.size()), static_cast<float>(version_), 0};
}

std::unique_ptr<btCollisionShape> HeightFieldCollider::buildShape(glm::vec3 scale) const {
  const std::size_t needed =
      static_cast<std::size_t>(std::max(columns, 0)) * static_cast<std::size_t>(std::max(rows, 0));
  if (columns < 2 || rows < 2 || heights.size() < needed || !(cellSize > 0))
    return std::make_unique<btEmptyShape>();
  std::vector<float> samples(heights.begin(),
                             heights.begin() + static_cast<std::ptrdiff_t>(needed));
  float reach = 0;
  for (float& h : samples) {
    if (!std::isfinite(h)) h = 0;  // bad data: a hole would let things fall through
    reach = std::max(reach, std::abs(h));
  }
  auto shape = std::make_unique<OwningHeightField>(columns, rows, std::move(samples), reach + 1.0f);
  shape->setLocalScaling(
      btVector3(cellSize * std::abs(scale.x), std::abs(scale.y), cellSize * std::abs(scale.z)));
  return shape;
}

float HeightFieldCollider::volume(glm::vec3) const { return 0; }

}  // namespace zep
