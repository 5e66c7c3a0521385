// GL vertex arrays of the built-in meshes (made on first use) and of height-field terrain
// (made per collider, again when its grid changes). Needs a current GL context.
#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <unordered_map>

#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/primitive_meshes.h"

namespace zep {
class HeightFieldCollider;
}

namespace zep::gl {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei indexCount = 0;
  glm::vec3 low{0, 0, 0}, high{0, 0, 0};  // the box around its vertices, in its own space
  bool closed = false;                    // MeshData::closed: its faces turned away may be culled
  // Every triangle's three vertices carry the same normal (a box, a flat ground): its light
  // is the same over each face.
  bool flatFaces = false;
};

class MeshCache {
 public:
  MeshCache() = default;
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  const GpuMesh& primitive(Primitive p);
  const GpuMesh& terrain(const HeightFieldCollider& collider);
  // Drops terrain meshes (the scene that owned their colliders is gone).
  void forgetTerrain();

 private:
  struct Terrain {
    GpuMesh mesh;
    int columns = 0, rows = 0;
    float cellSize = 0;
    const float* heights = nullptr;
    size_t count = 0;
  };
  std::array<GpuMesh, 9> primitives_{};
  std::unordered_map<const HeightFieldCollider*, Terrain> terrains_;
};

GpuMesh upload(const MeshData& data);
// The box round the box low..high mapped by `to`.
void boxIn(const glm::mat4& to, glm::vec3 low, glm::vec3 high, glm::vec3& outLow,
           glm::vec3& outHigh);
// The box round a mesh drawn with `model`, in the space `toSpace` maps the world to.
inline void boxIn(const glm::mat4& toSpace, const glm::mat4& model, const GpuMesh& m,
                  glm::vec3& low, glm::vec3& high) {
  boxIn(toSpace * model, m.low, m.high, low, high);
}
void release(GpuMesh& mesh);

}  // namespace zep::gl
