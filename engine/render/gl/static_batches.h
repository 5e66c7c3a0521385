// Scenery that nothing can move, drawn in few calls. The world pass's opaque list is split,
// in its own order, into runs of meshes that the engine's own facts say stay put (nothing
// on the object or its parents but meshes and colliders: no rigid body, no animation, no
// script) and that one program draws alike (the same kind of mesh, flat-faced or curved, the
// same texture and texture placement). Each
// run of two or more becomes one vertex buffer in world space with its colours per vertex,
// drawn in one call, or a few where face culling changes along it.
//
// Every frame each member is compared with what was merged (mesh, place, colour, texture).
// One that changed after all (a script elsewhere moved, tinted or re-textured it) is drawn
// on its own from then on, and its run is merged again without it; a hidden or removed one
// changes the run, which is merged again. A mesh is merged only after a few frames unchanged,
// so things placed while a level starts do not rebuild runs frame after frame. The runs keep
// the list's order, so a batched frame draws what drawing every mesh alone would.
//
// A steady frame allocates nothing: the records and lists keep their capacity.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/primitive_meshes.h"

namespace zep {
class MeshRenderer;
}

namespace zep::gl {

class MeshCache;
class TextureCache;

// The lit program's colour per vertex, which a batch's vertices carry; a mesh drawn alone
// leaves it at white and gives its colour as a uniform.
inline constexpr GLuint kColorAttribute = 3;

struct StaticBatch {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLuint texture = 0;  // 0: the plain program
  glm::vec2 uvOffset{0, 0}, uvScale{1, 1};
  bool flatFaces = false;  // every member's mesh is (GpuMesh::flatFaces)
  struct Member {
    const MeshRenderer* renderer;
    GLsizei first, count;  // its indices in the buffer
    glm::vec3 low, high;   // its box in the world
    bool closed;           // a closed solid (MeshData::closed)
  };
  std::vector<Member> members;
  glm::vec3 low{1e30f}, high{-1e30f};  // the box round every member
  bool used = false;                   // matched this frame
};

class StaticBatches {
 public:
  StaticBatches() = default;
  ~StaticBatches();
  StaticBatches(const StaticBatches&) = delete;
  StaticBatches& operator=(const StaticBatches&) = delete;

  // One step of the opaque list: a mesh drawn alone, or a batch of them.
  struct Item {
    const MeshRenderer* single = nullptr;
    const StaticBatch* batch = nullptr;
  };
  // The opaque list (in drawing order) as items, batches built or rebuilt as needed. Needs
  // the GL context.
  const std::vector<Item>& prepare(const std::vector<MeshRenderer*>& opaque, MeshCache& meshes,
                                   TextureCache& textures);
  // Drops every batch and record (the scene is gone).
  void forget();
  size_t batchCount() const { return batches_.size(); }

  // The meshes a batch may take: those of a primitive whose object and parents carry
  // nothing but meshes and colliders.
  static bool stays(const MeshRenderer& r);

 private:
  // What drawing a mesh alone would show of it.
  struct Look {
    Primitive kind = Primitive::None;
    glm::mat4 model{1.0f};
    Color color;
    GLuint texture = 0;
    glm::vec2 uvOffset{0, 0}, uvScale{1, 1};
    bool flatFaces = false;
    bool operator==(const Look&) const;
  };
  struct Record {
    Look look;
    int steady = 0;        // frames seen unchanged
    bool changed = false;  // changed while batched: drawn alone from then on
    StaticBatch* batch = nullptr;
  };
  struct Mark {
    Record* record;  // null: drawn alone
  };
  StaticBatch* build(const std::vector<MeshRenderer*>& opaque, size_t from, size_t to);
  const MeshData& meshData(Primitive kind);

  std::unordered_map<const MeshRenderer*, Record> records_;
  std::vector<std::unique_ptr<StaticBatch>> batches_;
  std::vector<Mark> marks_;
  std::vector<Item> items_;
  std::vector<std::unique_ptr<MeshData>> meshData_;
};

void release(StaticBatch& batch);

}  // namespace zep::gl
