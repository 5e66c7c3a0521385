#include "engine/render/gl/shadow_map.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>
#include <glm/vector_relational.hpp>

#include "engine/core/scene_object.h"
#include "engine/physics/height_field_collider.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/mesh_cache.h"
#include "engine/render/gl/pass_clock.h"
#include "engine/render/mesh_renderer.h"

namespace zep::gl {

namespace {

const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";

// Ground pieces: slabs no thicker than kFlat and at least kGroundWidth across each way
// (metres). Small thin things (a dial's needle) still cast.
constexpr float kFlat = 0.05f, kGroundWidth = 1.0f;

const char* const kDepthFragment = R"(
void main() {}
)";

// The unit cube's four upright faces, without its top and bottom (see render).
MeshData cubeSides() {
  MeshData m;
  for (int i = 0; i < 8; ++i)
    m.vertices.push_back(
        {{i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f}, {0, 1, 0}, {0, 0}});
  // Corners round the box at the bottom (b) and top (t): -x-z, +x-z, +x+z, -x+z.
  const std::uint32_t b[4] = {0, 1, 5, 4}, t[4] = {2, 3, 7, 6};
  for (int f = 0; f < 4; ++f) {
    const int g = (f + 1) % 4;
    m.indices.insert(m.indices.end(), {b[f], b[g], t[g], b[f], t[g], t[f]});
  }
  return m;
}

bool groundPiece(glm::vec3 low, glm::vec3 high) {
  return high.y - low.y <= kFlat && high.x - low.x >= kGroundWidth &&
         high.z - low.z >= kGroundWidth;
}

// A box keeps all its faces in the map though it is closed: where its top meets the low
// light at a grazing angle, the slope offset pushes the top back so far that the face
// turned away holds the map's depth along that edge.
bool cullable(const GpuMesh& mesh, Primitive kind) {
  return mesh.closed && kind != Primitive::Cube;
}

// Whether the model keeps its mesh's up axis pointing up (turned about the vertical only).
bool upright(const glm::mat4& model) {
  const glm::vec3 up = glm::vec3(model[1]), x = glm::vec3(model[0]), z = glm::vec3(model[2]);
  return up.y > 0 && std::abs(up.x) + std::abs(up.z) <= 1e-4f * up.y &&
         std::abs(x.y) <= 1e-4f * glm::length(x) && std::abs(z.y) <= 1e-4f * glm::length(z);
}

}  // namespace

// The pointer leads into the cache, so it is for use at once, not for keeping: forgetTerrain drops
// terrain meshes.
const GpuMesh* meshOf(const MeshRenderer& r, MeshCache& meshes) {
  const Primitive kind = primitiveFromName(r.mesh);
  if (kind == Primitive::None) return nullptr;
  const GpuMesh* mesh = nullptr;
  if (kind == Primitive::Terrain) {
    // Terrain takes its grid from a collider on the same object; without one there is nothing to
    // draw.
    const auto* field = r.object().getComponent<HeightFieldCollider>();
    if (!field) return nullptr;
    mesh = &meshes.terrain(*field);
  } else {
    mesh = &meshes.primitive(kind);
  }
  return mesh->indexCount ? mesh : nullptr;
}

ShadowMap::ShadowMap(MeshCache& meshes, PassClock& clock)
    : meshes_(meshes),
      clock_(clock),
      program_(std::make_unique<Program>(kDepthVertex, kDepthFragment)),
      sides_(upload(cubeSides())) {
  uModel_ = program_->uniform("uModel");
  uLightViewProj_ = program_->uniform("uLightViewProj");
  glGenTextures(1, &depth_);
  glBindTexture(GL_TEXTURE_2D, depth_);
#ifdef __EMSCRIPTEN__
  // WebGL 2 takes a 24-bit depth texture as unsigned integers only and has no border
  // colour: the map's edge texels (cleared to the far plane) stand in for the outside.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
#else
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT,
               GL_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Outside the map nothing is in shadow.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const float far[4] = {1, 1, 1, 1};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, far);
#endif
  // Sampled as a shadow map: each lookup compares, and the filter blends the four nearest
  // texels' answers.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() {
  release(sides_);
  glDeleteFramebuffers(1, &fbo_);
  glDeleteTextures(1, &depth_);
}

glm::mat4 ShadowMap::fit(const glm::mat4& viewProj, glm::vec3 eye, glm::vec3 towardsLight) {
  const glm::vec3 l = glm::normalize(towardsLight);
  // The light's own axes, fixed while the light is: a light straight overhead needs
  // another up direction.
  const glm::vec3 up = std::abs(l.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 axes = glm::lookAtLH(glm::vec3(0), -l, up);
  // What the view sees up to kReach metres: the corners of its frustum cut there.
  const glm::mat4 toWorld = glm::inverse(viewProj);
  glm::vec3 seenLow(1e30f), seenHigh(-1e30f);
  for (int i = 0; i < 4; ++i) {
    const glm::vec4 far = toWorld * glm::vec4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, 1, 1);
    const glm::vec4 near = toWorld * glm::vec4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, -1, 1);
    const glm::vec3 a = glm::vec3(near) / near.w, b = glm::vec3(far) / far.w;
    const glm::vec3 ray = b - a;
    const float length = glm::length(ray);
    const glm::vec3 reach = a + ray * (length > kReach ? kReach / length : 1.0f);
    seenLow = glm::min(seenLow, glm::min(a, reach));
    seenHigh = glm::max(seenHigh, glm::max(a, reach));
  }
  // Cut to what can be shadowed there: the opaque meshes' boxes.
  glm::vec3 low = glm::max(seenLow, receiversLow_), high = glm::min(seenHigh, receiversHigh_);
  if (glm::any(glm::greaterThan(low, high))) low = high = eye;
  // The cut box in the light's axes, its size rounded up to whole steps and its corner to
  // whole texels, so that the map's texels keep their place in the world while the view
  // moves and turns: shadow edges do not crawl.
  glm::vec3 lightLow(1e30f), lightHigh(-1e30f);
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner(i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z);
    const glm::vec3 p = glm::vec3(axes * glm::vec4(corner, 1.0f));
    lightLow = glm::min(lightLow, p);
    lightHigh = glm::max(lightHigh, p);
  }
  glm::vec2 size = glm::ceil((glm::vec2(lightHigh) - glm::vec2(lightLow)) / kStep + 0.01f) * kStep;
  const glm::vec2 texel = size / static_cast<float>(kSize);
  const glm::vec2 corner = glm::floor(glm::vec2(lightLow) / texel) * texel;
  // Depth: the box, and before it towards the light room for what casts into it.
  const float farZ = lightHigh.z + 1.0f, nearZ = farZ - kDepth;
  const glm::mat4 projection =
      glm::orthoLH_NO(corner.x, corner.x + size.x, corner.y, corner.y + size.y, nearZ, farZ);
  return projection * axes;
}

glm::mat4 ShadowMap::render(const std::vector<MeshRenderer*>& casters, const glm::mat4& viewProj,
                            glm::vec3 eye, glm::vec3 towardsLight) {
  // The world boxes of the opaque meshes near the view: what can be shadowed, and the
  // casters' boxes for leaving out what cannot touch the map.
  boxes_.clear();
  receiversLow_ = glm::vec3(1e30f);
  receiversHigh_ = glm::vec3(-1e30f);
  // The lowest ground near the view: nothing lower is seen.
  float groundLow = 1e30f;
  for (const MeshRenderer* r : casters) {
    const GpuMesh* mesh = meshOf(*r, meshes_);
    Box b{r, mesh, {}, {}, {}, false, Primitive::None};
    if (mesh) {
      b.model = r->transform().localToWorld();
      b.kind = primitiveFromName(r->mesh);
      boxIn(glm::mat4(1.0f), b.model, *mesh, b.low, b.high);
      if (glm::length(glm::clamp(eye, b.low, b.high) - eye) <= kReach) {
        receiversLow_ = glm::min(receiversLow_, b.low);
        receiversHigh_ = glm::max(receiversHigh_, b.high);
        if (groundPiece(b.low, b.high)) groundLow = std::min(groundLow, b.high.y);
      }
    }
    boxes_.push_back(b);
  }
  for (Box& b : boxes_)
    b.sidesOnly = b.kind == Primitive::Cube && b.low.y < groundLow &&
                  b.high.x - b.low.x >= kGroundWidth && b.high.z - b.low.z >= kGroundWidth &&
                  upright(b.model);
  const glm::mat4 lightViewProj = fit(viewProj, eye, towardsLight);

  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, kSize, kSize);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Depth pushed a little away from the light, so lit faces do not shadow themselves.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  glCullFace(GL_BACK);
  bool culling = false;
  program_->use();
  glUniformMatrix4fv(uLightViewProj_, 1, GL_FALSE, glm::value_ptr(lightViewProj));
  for (const Box& b : boxes_) {
    if (!b.mesh) continue;
    glm::vec3 low = b.low, high = b.high;
    // A ground piece (asphalt, a verge, a yard's paving, a ground plane) shadows only a
    // rim a few centimetres round itself, nearer the light than the depth bias lets show:
    // it would fill the map for nothing.
    if (groundPiece(low, high)) continue;
    boxIn(lightViewProj, b.model, *b.mesh, low, high);
    // Wholly outside the light's box on one side: it cannot touch the map.
    if (high.x < -1 || low.x > 1 || high.y < -1 || low.y > 1 || high.z < -1 || low.z > 1) continue;
    // A wide upright box reaching below the lowest ground is drawn without its top and
    // bottom: a ray from the light in through its top leaves through a side, which shadows
    // what lies beyond just as well (only a rim nearer the side than the depth bias
    // differs), or through the bottom, under the ground where nothing is seen. The level's
    // ground box would otherwise fill most of the map.
    const GpuMesh* mesh = b.sidesOnly ? &sides_ : b.mesh;
    // A closed mesh wholly within the map's depth: a ray from the light meets a face
    // turned to it first, so the faces turned away leave the map as it is and are culled,
    // half the triangles of a tree's crown. Which winding faces the light follows the
    // whole transform's handedness (the meshes wind counter-clockwise seen from outside).
    if (!b.sidesOnly && cullable(*b.mesh, b.kind) && low.z > -1 && high.z < 1) {
      if (!culling) glEnable(GL_CULL_FACE);
      culling = true;
      const glm::mat3 toMap(lightViewProj * b.model);
      glFrontFace(glm::determinant(toMap) < 0 ? GL_CCW : GL_CW);
    } else if (culling) {
      glDisable(GL_CULL_FACE);
      culling = false;
    }
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(b.model));
    glBindVertexArray(mesh->vao);
    glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    clock_.countDraws(Pass::Shadow);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return lightViewProj;
}

}  // namespace zep::gl
