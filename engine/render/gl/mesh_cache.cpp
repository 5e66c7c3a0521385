/*
 * Turns vertex and index arrays into GL objects and keeps them, so later draws reuse what the
 * driver already holds. MeshCache looks in its tables first and calls upload only when a slot has
 * no vertex array or, for terrain, when the grid differs from the one recorded beside the mesh.
 * upload also derives the box and the flat-face flag by which the scene pass picks culling and
 * shaders.
 */
#include "engine/render/gl/mesh_cache.h"

#include <cstddef>
#include <glm/common.hpp>
#include <glm/mat4x4.hpp>

#include "engine/physics/height_field_collider.h"

namespace zep::gl {

GpuMesh upload(const MeshData& data) {
  GpuMesh m;
  m.indexCount = static_cast<GLsizei>(data.indices.size());
  m.closed = data.closed;
  // Starting from a real vertex keeps the origin out of the box; a mesh without vertices keeps the
  // zero box.
  if (!data.vertices.empty()) m.low = m.high = data.vertices.front().position;
  for (const MeshVertex& v : data.vertices) {
    m.low = glm::min(m.low, v.position);
    m.high = glm::max(m.high, v.position);
  }
  // Flat until a triangle disproves it, which ends the loop. The comparison is exact, so even a
  // rounding difference between normals makes the mesh curved.
  m.flatFaces = true;
  for (size_t i = 0; m.flatFaces && i + 2 < data.indices.size(); i += 3) {
    const glm::vec3 n = data.vertices[data.indices[i]].normal;
    m.flatFaces = data.vertices[data.indices[i + 1]].normal == n &&
                  data.vertices[data.indices[i + 2]].normal == n;
  }
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &m.ebo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
  // The vertex array has recorded the index buffer's binding; unbinding it here keeps later index
  // buffer binds from changing this mesh.
  glBindVertexArray(0);
  return m;
}

void boxIn(const glm::mat4& to, glm::vec3 low, glm::vec3 high, glm::vec3& outLow,
           glm::vec3& outHigh) {
  outLow = glm::vec3(1e30f);
  outHigh = glm::vec3(-1e30f);
  // Each bit of i picks low or high on one axis: i = 5 is high x, low y, high z. The result's w is
  // dropped, so `to` must leave it at 1.
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner(i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z);
    const glm::vec3 p = glm::vec3(to * glm::vec4(corner, 1.0f));
    outLow = glm::min(outLow, p);
    outHigh = glm::max(outHigh, p);
  }
}

void release(GpuMesh& m) {
  if (m.vao) glDeleteVertexArrays(1, &m.vao);
  if (m.vbo) glDeleteBuffers(1, &m.vbo);
  if (m.ebo) glDeleteBuffers(1, &m.ebo);
  // With the names back at 0, a second release does nothing and the cache sees the slot as
  // unbuilt.
  m = {};
}

MeshCache::~MeshCache() {
  for (auto& m : primitives_) release(m);
  forgetTerrain();
}

const GpuMesh& MeshCache::primitive(Primitive p) {
  GpuMesh& m = primitives_[static_cast<size_t>(p)];
  if (!m.vao && p != Primitive::None && p != Primitive::Terrain) m = upload(primitiveMesh(p));
  return m;
}

const GpuMesh& MeshCache::terrain(const HeightFieldCollider& c) {
  Terrain& t = terrains_[&c];
  // Heights are matched by address and count, not by value. A grid too small to mesh still gets a
  // vertex array, so it is not uploaded again on each call.
  if (!t.mesh.vao || t.columns != c.columns || t.rows != c.rows || t.cellSize != c.cellSize ||
      t.heights != c.heights.data() || t.count != c.heights.size()) {
    release(t.mesh);
    t.mesh = upload(heightFieldMesh(c.columns, c.rows, c.cellSize, c.heights));
    t.columns = c.columns;
    t.rows = c.rows;
    t.cellSize = c.cellSize;
    t.heights = c.heights.data();
    t.count = c.heights.size();
  }
  return t.mesh;
}

void MeshCache::forgetTerrain() {
  for (auto& [c, t] : terrains_) release(t.mesh);
  terrains_.clear();
}

}  // namespace zep::gl
