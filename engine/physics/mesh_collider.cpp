/*
 * Turns vertex and index arrays into a Bullet triangle mesh shape that owns its triangle data.
 * setMesh replaces the arrays and raises a version, shapeKey carries that version so the change
 * can be noticed, and buildShape copies scaled triangles into a new shape, leaving the arrays
 * untouched for later rebuilds.
 */
#include "engine/physics/mesh_collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/bullet_math.h"

namespace zep {

ZEP_REGISTER(MeshCollider, "MeshCollider") {
  Collider::describeFields(f);
  f.field("vertices", &MeshCollider::vertices)
      .atLeast(-kLargestSceneSize)
      .atMost(kLargestSceneSize);
  f.field("indices", &MeshCollider::indices);
}

namespace {

// Bullet's mesh shape only points at its triangles; this one owns them.
struct MeshHolder {
  std::unique_ptr<btTriangleMesh> mesh;
};

// MeshHolder has to stay the first base: bases are constructed in order and destroyed in reverse,
// so the triangles exist while Bullet builds its tree from them and outlast the shape pointing at
// them.
class OwningMeshShape : private MeshHolder, public btBvhTriangleMeshShape {
 public:
  explicit OwningMeshShape(std::unique_ptr<btTriangleMesh> m)
      : MeshHolder{std::move(m)}, btBvhTriangleMeshShape(mesh.get(), true) {}
};

}  // namespace

void MeshCollider::setMesh(std::vector<glm::vec3> v, std::vector<int> i) {
  vertices = std::move(v);
  indices = std::move(i);
  ++meshVersion_;
}

// The version tells apart two meshes with equal counts, which the sizes alone would not.
Collider::ShapeKey MeshCollider::shapeKey() const {
  return {static_cast<float>(vertices.size()),
          static_cast<float>(indices.size()),
          static_cast<float>(meshVersion_),
          0,
          0,
          0};
}

std::unique_ptr<btCollisionShape> MeshCollider::buildShape(glm::vec3 scale) const {
  auto mesh = std::make_unique<btTriangleMesh>();
  const int n = static_cast<int>(vertices.size());
  // A tail of one or two indices is ignored: 7 indices give the triangles at 0 and 3.
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const int a = indices[t], b = indices[t + 1], c = indices[t + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;  // bad data: skipped
    mesh->addTriangle(physics::toBt(vertices[a] * scale), physics::toBt(vertices[b] * scale),
                      physics::toBt(vertices[c] * scale), true);
  }
  if (mesh->getNumTriangles() == 0) return std::make_unique<btEmptyShape>();
  return std::make_unique<OwningMeshShape>(std::move(mesh));
}

// Uses the box around the scaled vertices, so a flat mesh gives 0.
float MeshCollider::volume(glm::vec3 scale) const {
  if (vertices.empty()) return 0;
  glm::vec3 lo = vertices[0] * scale, hi = lo;
  for (const glm::vec3& v : vertices) {
    lo = glm::min(lo, v * scale);
    hi = glm::max(hi, v * scale);
  }
  const glm::vec3 d = hi - lo;
  return d.x * d.y * d.z;
}

}  // namespace zep
