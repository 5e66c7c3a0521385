/*
 * Merges neighbouring meshes of the opaque list that have stayed the same into shared world-space
 * vertex buffers, and hands the list back as single meshes and batches. Each prepare first
 * compares the meshes that may be merged with their records and marks the settled ones, then cuts
 * the list into runs of marked neighbours, reusing a run's old batch or calling build, and last
 * frees the batches no run took. Records point at batches and marks at records, so a batch's
 * members must let go of it before it is destroyed.
 */
#include "engine/render/gl/static_batches.h"

#include <algorithm>
#include <cstddef>
#include <glm/common.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>
#include <string_view>

#include "engine/core/scene_object.h"
#include "engine/render/gl/mesh_cache.h"
#include "engine/render/gl/shadow_map.h"
#include "engine/render/gl/texture_cache.h"
#include "engine/render/mesh_renderer.h"

namespace zep::gl {

namespace {

// Frames a mesh must stay unchanged before it is merged.
constexpr int kSettle = 3;

// Twelve floats a vertex. The stride and offsets in build follow this layout, and a field added
// here reaches the shader only through an attribute call there.
struct BatchVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
  glm::vec4 color;
};

// Components that neither move, hide, tint nor re-texture the object they sit on.
bool still(std::string_view type) {
  return type == "MeshRenderer" || type == "BoxCollider" || type == "SphereCollider" ||
         type == "CapsuleCollider" || type == "MeshCollider";
}

// Mesh kind, transform and colour may differ within a run, since build bakes them into the
// vertices; what is compared here is stored once per batch.
bool sameProgram(const auto& a, const auto& b) {
  return a.flatFaces == b.flatFaces && a.texture == b.texture &&
         (!a.texture || (a.uvOffset == b.uvOffset && a.uvScale == b.uvScale));
}

}  // namespace

// Exact comparison without tolerance: a mesh that creeps by the smallest step each frame never
// settles.
bool StaticBatches::Look::operator==(const Look& o) const {
  return kind == o.kind && model == o.model && color.r == o.color.r && color.g == o.color.g &&
         color.b == o.color.b && color.a == o.color.a && texture == o.texture &&
         uvOffset == o.uvOffset && uvScale == o.uvScale && flatFaces == o.flatFaces;
}

bool StaticBatches::stays(const MeshRenderer& r) {
  const Primitive kind = primitiveFromName(r.mesh);
  if (kind == Primitive::None || kind == Primitive::Terrain) return false;
  // A component type that still does not name counts as one that may change the object, so new
  // types keep their objects out of batches by default.
  for (const SceneObject* o = &r.object(); o; o = o->parent())
    for (const auto& c : o->components())
      if (!still(c->type().name)) return false;
  return true;
}

void release(StaticBatch& b) {
  if (b.vao) glDeleteVertexArrays(1, &b.vao);
  if (b.vbo) glDeleteBuffers(1, &b.vbo);
  if (b.ebo) glDeleteBuffers(1, &b.ebo);
  b.vao = b.vbo = b.ebo = 0;
}

StaticBatches::~StaticBatches() { forget(); }

// The GL objects go first, because destroying a StaticBatch does not delete them. This needs the
// context, and so does the destructor.
void StaticBatches::forget() {
  for (auto& b : batches_) release(*b);
  batches_.clear();
  records_.clear();
}

const MeshData& StaticBatches::meshData(Primitive kind) {
  const auto i = static_cast<size_t>(kind);
  if (meshData_.size() <= i) meshData_.resize(i + 1);
  // Built on first use and then kept. The data sits behind a pointer, so a returned reference
  // survives a later resize of the vector.
  if (!meshData_[i]) meshData_[i] = std::make_unique<MeshData>(primitiveMesh(kind));
  return *meshData_[i];
}

const std::vector<StaticBatches::Item>& StaticBatches::prepare(
    const std::vector<MeshRenderer*>& opaque, MeshCache& meshes, TextureCache& textures) {
  items_.clear();
  marks_.clear();
  for (auto& b : batches_) b->used = false;
  static const Material kPlain;
  for (MeshRenderer* r : opaque) {
    Mark mark{nullptr};
    const GpuMesh* mesh = stays(*r) ? meshOf(*r, meshes) : nullptr;
    if (mesh) {
      const Material& m = r->firstMaterial() ? *r->firstMaterial() : kPlain;
      Look look;
      look.kind = primitiveFromName(r->mesh);
      look.model = r->transform().localToWorld();
      look.color = m.color;
      look.flatFaces = mesh->flatFaces;
      look.texture = textures.get(m.texture);
      // Without a texture the placement stays at its defaults, so altering it does not count as a
      // change.
      if (look.texture) {
        look.uvOffset = m.textureOffset;
        look.uvScale = m.textureScale;
      }
      Record& rec = records_[r];
      if (!(rec.look == look)) {
        if (rec.batch) rec.changed = true;
        rec.look = look;
        rec.steady = 0;
      } else if (rec.steady < kSettle) {
        ++rec.steady;
      }
      // A new mesh differs from its empty record, which sets steady to 0; three equal frames bring
      // it to kSettle, so it is marked from the fourth frame on. The pointer stays good while
      // later meshes are added, as unordered_map does not move its elements.
      if (!rec.changed && rec.steady >= kSettle) mark.record = &rec;
    }
    marks_.push_back(mark);
  }
  for (size_t i = 0; i < opaque.size();) {
    size_t j = i + 1;
    // With settled meshes of textures A A B A the items are one batch and two singles: the last A
    // is not pulled forward, which would change the drawing order.
    if (marks_[i].record)
      while (j < opaque.size() && marks_[j].record &&
             sameProgram(marks_[i].record->look, marks_[j].record->look))
        ++j;
    if (j - i < 2) {
      items_.push_back({opaque[i], nullptr});
      i = j;
      continue;
    }
    // Comparing renderers is enough, as a member whose look changed was left unmarked above. If
    // the third of five changes, two runs of two remain; neither matches the old batch's five, so
    // both are built anew.
    StaticBatch* b = marks_[i].record->batch;
    bool same = b && !b->used && b->members.size() == j - i;
    for (size_t k = 0; same && k < j - i; ++k) same = b->members[k].renderer == opaque[i + k];
    if (!same) b = build(opaque, i, j);
    b->used = true;
    items_.push_back({nullptr, b});
    i = j;
  }
  // Batches no run matched any more go; their members may join new ones.
  for (auto& b : batches_)
    if (!b->used) {
      // Only records still pointing at this batch are cleared, since build has already given
      // members of a new run their new one.
      for (const auto& m : b->members)
        if (auto it = records_.find(m.renderer);
            it != records_.end() && it->second.batch == b.get())
          it->second.batch = nullptr;
      release(*b);
    }
  std::erase_if(batches_, [](const auto& b) { return !b->used; });
  return items_;
}

StaticBatch* StaticBatches::build(const std::vector<MeshRenderer*>& opaque, size_t from,
                                  size_t to) {
  auto batch = std::make_unique<StaticBatch>();
  StaticBatch& b = *batch;
  const Look& first = marks_[from].record->look;
  b.texture = first.texture;
  b.uvOffset = first.uvOffset;
  b.uvScale = first.uvScale;
  b.flatFaces = first.flatFaces;
  std::vector<BatchVertex> vertices;
  std::vector<std::uint32_t> indices;
  for (size_t k = from; k < to; ++k) {
    Record& rec = *marks_[k].record;
    const MeshData& d = meshData(rec.look.kind);
    const glm::mat4& model = rec.look.model;
    // As the lit program turns normals: by the inverse transpose.
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(model)));
    // Mesh indices count from the mesh's own first vertex, so they are shifted by the vertices
    // already stored. They are 32-bit because a long run can pass 65535 vertices.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // The box starts inside out, so the first vertex sets both corners.
    StaticBatch::Member m{
        opaque[k], static_cast<GLsizei>(indices.size()), 0, glm::vec3(1e30f), glm::vec3(-1e30f),
        d.closed};
    const Color& c = rec.look.color;
    for (const MeshVertex& v : d.vertices) {
      const glm::vec3 p = glm::vec3(model * glm::vec4(v.position, 1.0f));
      vertices.push_back({p, normals * v.normal, v.uv, {c.r, c.g, c.b, c.a}});
      m.low = glm::min(m.low, p);
      m.high = glm::max(m.high, p);
    }
    // A mirroring transform turns the winding round; the batch is drawn unmirrored, so its
    // triangles are wound back to face outwards.
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
    // With base 24, triangle 0 1 2 becomes 24 25 26, or 24 26 25 when mirrored.
    for (size_t t = 0; t + 2 < d.indices.size(); t += 3) {
      indices.push_back(base + d.indices[t]);
      indices.push_back(base + d.indices[t + (mirrored ? 2 : 1)]);
      indices.push_back(base + d.indices[t + (mirrored ? 1 : 2)]);
    }
    m.count = static_cast<GLsizei>(indices.size()) - m.first;
    b.low = glm::min(b.low, m.low);
    b.high = glm::max(b.high, m.high);
    b.members.push_back(m);
    // The batch lives on the heap, so this address holds after the pointer moves into batches_.
    rec.batch = &b;
  }
  glGenVertexArrays(1, &b.vao);
  glBindVertexArray(b.vao);
  glGenBuffers(1, &b.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(BatchVertex)),
               vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &b.ebo);
  // The vertex array records this binding, so it must be bound here and unbound before the element
  // buffer is.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(BatchVertex));
  const auto attribute = [&](GLuint at, GLint size, size_t offset) {
    glEnableVertexAttribArray(at);
    glVertexAttribPointer(at, size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
  };
  attribute(0, 3, offsetof(BatchVertex, position));
  attribute(1, 3, offsetof(BatchVertex, normal));
  attribute(2, 2, offsetof(BatchVertex, uv));
  attribute(kColorAttribute, 4, offsetof(BatchVertex, color));
  glBindVertexArray(0);
  batches_.push_back(std::move(batch));
  return &b;
}

}  // namespace zep::gl
