#include "engine/render/gl/scene_pass.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>
#include <glm/vector_relational.hpp>
#include <string>

#include "engine/app/app.h"
#include "engine/physics/height_field_collider.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/mesh_cache.h"
#include "engine/render/gl/pass_clock.h"
#include "engine/render/gl/shadow_map.h"
#include "engine/render/gl/sky.h"
#include "engine/render/gl/static_batches.h"
#include "engine/render/gl/text_textures.h"
#include "engine/render/gl/texture_cache.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"

namespace zep::gl {

namespace {

// A renderer without a material counts as opaque. Only the alpha of the material's colour decides,
// not that of its texture; the margin below 1 keeps rounding from moving an opaque material to the
// blended list.
bool seeThrough(const MeshRenderer& r) {
  const Material* m = r.firstMaterial();
  return m && m->color.a < 0.999f;
}

// The world is left-handed (z forward); GL's clip space wants the view looking down -z.
glm::mat4 lookFrom(glm::vec3 eye, glm::vec3 target) {
  // The fixed up vector means a view straight up or down has no defined sideways direction; eye
  // and target must differ by more than height.
  return glm::lookAtLH(eye, target, glm::vec3(0, 1, 0));
}

}  // namespace

RenderView defaultView(int w, int h) {
  RenderView v;
  v.eye = {0, 6, -12};
  v.view = lookFrom(v.eye, {0, 0, 0});
  // The target is the origin, so the direction from the eye to it is simply -eye.
  v.forward = glm::normalize(-v.eye);
  // A window of height 0 would divide by zero, hence the max. The LH_NO form matches the
  // left-handed view and GL's depth range of -1 to 1.
  v.projection = glm::perspectiveLH_NO(glm::radians(60.0f),
                                       static_cast<float>(w) / static_cast<float>(std::max(h, 1)),
                                       0.3f, 1000.0f);
  return v;
}

ScenePass::ScenePass(MeshCache& meshes, TextureCache& textures, TextTextures& texts,
                     PassClock& clock)
    : meshes_(meshes),
      textures_(textures),
      texts_(texts),
      clock_(clock),
      shadow_(std::make_unique<ShadowMap>(meshes, clock)),
      sky_(std::make_unique<Sky>()),
      lit_{makeLit(0), makeLit(1), makeLit(2), makeLit(3),
           makeLit(4), makeLit(5), makeLit(6), makeLit(7)},
      batches_(std::make_unique<StaticBatches>()) {}

ScenePass::Lit ScenePass::makeLit(int kind) {
  const LitSources sources = litSources(kind & kTextured, kind & kFlatFaces, kind & kShadowed);
  Lit l;
  l.program = std::make_unique<Program>(sources.vertex.c_str(), sources.fragment.c_str());
  const Program& p = *l.program;
  l.uModel = p.uniform("uModel");
  l.uViewProj = p.uniform("uViewProj");
  l.uColor = p.uniform("uColor");
  l.uTex = p.uniform("uTex");
  l.uUvOffset = p.uniform("uUvOffset");
  l.uUvScale = p.uniform("uUvScale");
  l.uLightDir = p.uniform("uLightDir");
  l.uLightColor = p.uniform("uLightColor");
  l.uAmbient = p.uniform("uAmbient");
  l.uGroundShade = p.uniform("uGroundShade");
  l.uFogColor = p.uniform("uFogColor");
  l.uFogScale = p.uniform("uFogScale");
  l.uEye = p.uniform("uEye");
  l.uShadowProj = p.uniform("uShadowProj");
  l.uShadowMap = p.uniform("uShadowMap");
  // The samplers' texture units never change: the shadow map on 1, a mesh's picture on 0.
  p.use();
  glUniform1i(l.uShadowMap, 1);
  glUniform1i(l.uTex, 0);
  return l;
}

const ScenePass::Lit& ScenePass::litFor(bool textured, bool flatFaces, const glm::mat4& model,
                                        glm::vec3 low, glm::vec3 high) const {
  int kind = textured ? kTextured : 0;
  if (flatFaces && !noShortcuts_) kind |= kFlatFaces;
  if (shadows_ && (noShortcuts_ || shadowCanFall(model, low, high))) kind |= kShadowed;
  return lit_[kind];
}

bool ScenePass::shadowCanFall(const glm::mat4& model, glm::vec3 boxLow, glm::vec3 boxHigh) const {
  // Each lookup answers "lit" where the map holds only its cleared border round the point
  // (a texel and a half beyond the map's sides: the filter's reach), and where the point
  // lies beyond the map's depth either way.
  constexpr float kTexels = 1.5f / ShadowMap::kSize, kDepth = 1e-4f;
  glm::vec3 low, high;
  boxIn(shadowProj_ * model, boxLow, boxHigh, low, high);
  return high.x >= -kTexels && low.x <= 1 + kTexels && high.y >= -kTexels && low.y <= 1 + kTexels &&
         low.z <= kShadowFar + kDepth && high.z >= -kDepth;
}

void ScenePass::use(const Lit& lit) {
  if (current_ == &lit) return;
  lit.program->use();
  current_ = &lit;
}

// Defined here, where Program and ShadowMap are complete types, because the header only declares
// them and unique_ptr must be able to delete them.
ScenePass::~ScenePass() = default;

void ScenePass::forgetScene() { batches_->forget(); }

void ScenePass::draw(App& app, const RenderView& view, const Light& light, int w, int h) {
  renderers_.clear();
  opaque_.clear();
  seeThrough_.clear();
  texts3d_.clear();
  for (const auto& root : app.roots()) {
    root->getComponentsInChildren(renderers_);
    root->getComponentsInChildren(texts3d_);
  }
  for (MeshRenderer* r : renderers_)
    if (r->enabled()) (seeThrough(*r) ? seeThrough_ : opaque_).push_back(r);
  clock_.mark(Pass::Gather);
  glm::mat4 lightViewProj(1.0f);
  if (light.shadows)
    lightViewProj =
        shadow_->render(opaque_, view.projection * view.view, view.eye, light.towardsLight);
  clock_.mark(Pass::Shadow);

  const GLint vx = static_cast<GLint>(view.viewport.x * static_cast<float>(w));
  const GLint vy = static_cast<GLint>(view.viewport.y * static_cast<float>(h));
  const GLsizei vw = static_cast<GLsizei>(view.viewport.width * static_cast<float>(w));
  const GLsizei vh = static_cast<GLsizei>(view.viewport.height * static_cast<float>(h));
  glViewport(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);
  glScissor(vx, vy, vw, vh);
  if (!view.clearDepthOnly) {
    glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glDisable(GL_SCISSOR_TEST);

  const glm::mat4 viewProj = view.projection * view.view;
  const glm::mat4 toWorld = glm::inverse(viewProj);
  nearLow_ = glm::vec3(1e30f);
  nearHigh_ = glm::vec3(-1e30f);
  for (int i = 0; i < 4; ++i) {
    const glm::vec4 p = toWorld * glm::vec4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, -1, 1);
    nearLow_ = glm::min(nearLow_, glm::vec3(p) / p.w);
    nearHigh_ = glm::max(nearHigh_, glm::vec3(p) / p.w);
  }
  // From the light's clip space to its depth map's texture coordinates and depth, the depth
  // brought nearer the light by the bias.
  shadowProj_ =
      glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0.5f, 0.5f, 0.5f - kShadowBias)),
                 glm::vec3(0.5f)) *
      lightViewProj;
  shadows_ = light.shadows;
  // e^x is 2^(x log2(e)): the scale folded into the density once here.
  const float fogScale = (view.sky ? light.fogDensity : 0.0f) * -1.44269504f;
  noShortcuts_ = !light.shadingShortcuts;
  const glm::vec3 towardsLight = glm::normalize(light.towardsLight);
  for (const Lit& lit : lit_) {
    lit.program->use();
    glUniformMatrix4fv(lit.uViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(lit.uLightDir, 1, glm::value_ptr(towardsLight));
    glUniform3fv(lit.uLightColor, 1, glm::value_ptr(light.color));
    glUniform3fv(lit.uAmbient, 1, glm::value_ptr(light.ambient));
    glUniform1f(lit.uGroundShade, light.groundShade);
    glUniform3fv(lit.uFogColor, 1, glm::value_ptr(light.fogColor));
    glUniform1f(lit.uFogScale, fogScale);
    glUniform3fv(lit.uEye, 1, glm::value_ptr(view.eye));
    glUniformMatrix4fv(lit.uShadowProj, 1, GL_FALSE, glm::value_ptr(shadowProj_));
  }
  current_ = &lit_[7];
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, light.shadows ? shadow_->texture() : 0);
  glActiveTexture(GL_TEXTURE0);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  frontFace_ = 0;
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glCullFace(GL_BACK);
  glVertexAttrib4f(kColorAttribute, 1, 1, 1, 1);
  if (batching_) {
    for (const StaticBatches::Item& item : batches_->prepare(opaque_, meshes_, textures_))
      if (item.batch)
        drawBatch(*item.batch);
      else
        drawRenderer(*item.single, true);
  } else {
    for (MeshRenderer* r : opaque_) drawRenderer(*r, true);
  }
  cullFaces(0);
  if (!view.clearDepthOnly && view.sky) {
    clock_.mark(Pass::World);
    SkyGround ground;
    const bool clip = light.shadingShortcuts && groundUnder(view, ground);
    sky_->draw(view, light, vw, vh, clip ? &ground : nullptr);
    clock_.countDraws(Pass::Sky);
    clock_.mark(Pass::Sky);
    current_->program->use();
  }
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  // See-through meshes show their far faces through their near ones: never culled.
  for (MeshRenderer* r : seeThrough_) drawRenderer(*r, false);
  for (TextMesh* t : texts3d_)
    if (t->enabled()) drawText(*t);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  clock_.mark(Pass::World);
}

// The flat opaque ground under the eye reaching farthest round it, as how steeply a ray must
// go down to meet it within its edges and the far plane; false when there is none. Only the
// plane primitive lying level counts: it is one solid quad over its box.
bool ScenePass::groundUnder(const RenderView& view, SkyGround& ground) {
  const GpuMesh* plane = &meshes_.primitive(Primitive::Plane);
  // The far plane's distance, from the projection: a ray is cut there at the latest.
  const float a = view.projection[2][2], b = view.projection[3][2];
  const float nearDistance = -b / (a + 1), farDistance = b / (1 - a);
  bool found = false;
  for (const MeshRenderer* r : opaque_) {
    if (meshOf(*r, meshes_) != plane) continue;
    const glm::mat4 model = r->transform().localToWorld();
    constexpr float kLevel = 1e-5f;  // of the axes' lengths: turned or tilted planes are passed by
    if (std::abs(model[0].y) > kLevel * glm::length(model[0]) ||
        std::abs(model[2].y) > kLevel * glm::length(model[2]) ||
        std::abs(model[0].z) > kLevel * glm::length(model[0]) ||
        std::abs(model[2].x) > kLevel * glm::length(model[2]) || model[1].y <= 0)
      continue;
    glm::vec3 low, high;
    boxIn(glm::mat4(1.0f), model, *plane, low, high);
    const float height = view.eye.y - high.y;
    const float reach = std::min(std::min(view.eye.x - low.x, high.x - view.eye.x),
                                 std::min(view.eye.z - low.z, high.z - view.eye.z));
    // Seen from a few near-plane distances above, so no ray meets it before the near plane.
    if (height <= 4 * std::abs(nearDistance) || reach <= 0) continue;
    const float drop = std::max(height / std::abs(farDistance),
                                height / std::sqrt(reach * reach + height * height));
    if (!found || drop < ground.drop) ground.drop = drop;
    found = true;
  }
  return found;
}

bool ScenePass::cutByNearPlane(glm::vec3 low, glm::vec3 high) const {
  constexpr float kMargin = 0.01f;  // metres: rounding of the boxes
  return glm::all(glm::lessThanEqual(low, nearHigh_ + kMargin)) &&
         glm::all(glm::greaterThanEqual(high, nearLow_ - kMargin));
}

void ScenePass::cullFaces(unsigned frontFace) {
  if (frontFace == frontFace_) return;
  if (!frontFace)
    glDisable(GL_CULL_FACE);
  else {
    if (!frontFace_) glEnable(GL_CULL_FACE);
    glFrontFace(frontFace);
  }
  frontFace_ = frontFace;
}

void ScenePass::drawRenderer(const MeshRenderer& r, bool opaque) {
  const GpuMesh* mesh = meshOf(r, meshes_);
  if (!mesh) return;
  static const Material kPlain;
  const Material& m = r.firstMaterial() ? *r.firstMaterial() : kPlain;
  const glm::mat4 model = r.transform().localToWorld();
  // An opaque closed solid wholly beyond the near plane hides its faces turned away behind
  // its own near faces: culling them saves the driver filling each of its pixels twice.
  // Meshes wind counter-clockwise seen from outside in the world's axes; the world is
  // left-handed, so a face turned to the view winds clockwise on screen, and a mirroring
  // transform turns that round again.
  GLenum front = 0;
  if (opaque && mesh->closed) {
    glm::vec3 low, high;
    boxIn(glm::mat4(1.0f), model, *mesh, low, high);
    if (!cutByNearPlane(low, high)) front = glm::determinant(glm::mat3(model)) < 0 ? GL_CCW : GL_CW;
  }
  cullFaces(front);
  const GLuint tex = textures_.get(m.texture);
  use(litFor(tex != 0, mesh->flatFaces, model, mesh->low, mesh->high));
  glUniformMatrix4fv(current_->uModel, 1, GL_FALSE, glm::value_ptr(model));
  glUniform4f(current_->uColor, m.color.r, m.color.g, m.color.b, m.color.a);
  if (tex) {
    glBindTexture(GL_TEXTURE_2D, tex);
    glUniform2f(current_->uUvOffset, m.textureOffset.x, m.textureOffset.y);
    glUniform2f(current_->uUvScale, m.textureScale.x, m.textureScale.y);
  }
  glBindVertexArray(mesh->vao);
  glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
  clock_.countDraws(Pass::World);
}

// A batch's vertices are in the world and carry their colours; its members are culled as
// they would be alone (a batch is never mirrored: its mirrored members are wound back), so
// members alike in that are drawn in one call.
void ScenePass::drawBatch(const StaticBatch& b) {
  use(litFor(b.texture != 0, b.flatFaces, glm::mat4(1.0f), b.low, b.high));
  static const glm::mat4 kIdentity(1.0f);
  glUniformMatrix4fv(current_->uModel, 1, GL_FALSE, glm::value_ptr(kIdentity));
  glUniform4f(current_->uColor, 1, 1, 1, 1);
  if (b.texture) {
    glBindTexture(GL_TEXTURE_2D, b.texture);
    glUniform2f(current_->uUvOffset, b.uvOffset.x, b.uvOffset.y);
    glUniform2f(current_->uUvScale, b.uvScale.x, b.uvScale.y);
  }
  glBindVertexArray(b.vao);
  const auto& members = b.members;
  for (size_t k = 0; k < members.size();) {
    const auto culled = [&](size_t i) {
      return members[i].closed && !cutByNearPlane(members[i].low, members[i].high);
    };
    const bool cull = culled(k);
    size_t end = k + 1;
    while (end < members.size() && culled(end) == cull) ++end;
    cullFaces(cull ? GL_CW : 0);
    const GLsizei first = members[k].first;
    const GLsizei count = members[end - 1].first + members[end - 1].count - first;
    glDrawElements(
        GL_TRIANGLES, count, GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<size_t>(first) * sizeof(std::uint32_t)));
    clock_.countDraws(Pass::World);
    k = end;
  }
}

// A line of 3-D text stands on the object's xy plane, centred on its origin, reading along
// +x; lit like any surface so it sits in the scene.
void ScenePass::drawText(const TextMesh& t) {
  constexpr int kDrawSize = 48;  // pixels of the texture per line: sharp enough up close
  const TextTexture tex = texts_.get(t.text, kDrawSize, TextAlign::Center);
  if (!tex.id) return;
  const float lineHeight =
      t.characterSize * (t.fontSize > 0 ? static_cast<float>(t.fontSize) / 14.0f : 1.0f);
  const float height = lineHeight * static_cast<float>(tex.height) / static_cast<float>(kDrawSize);
  const float width = height * static_cast<float>(tex.width) / static_cast<float>(tex.height);
  // The quad mesh lies in xz facing +y; stand it up to face -z (towards a viewer in front).
  glm::mat4 model = t.transform().localToWorld();
  model = glm::rotate(model, glm::radians(-90.0f), glm::vec3(1, 0, 0));
  model = glm::scale(model, glm::vec3(width, 1, height));
  const GpuMesh& quad = meshes_.primitive(Primitive::Quad);
  use(litFor(true, quad.flatFaces, model, quad.low, quad.high));
  glUniformMatrix4fv(current_->uModel, 1, GL_FALSE, glm::value_ptr(model));
  glUniform4f(current_->uColor, t.color.r, t.color.g, t.color.b, t.color.a);
  glBindTexture(GL_TEXTURE_2D, tex.id);
  glUniform2f(current_->uUvOffset, 0, 0);
  glUniform2f(current_->uUvScale, 1, 1);
  glBindVertexArray(meshes_.primitive(Primitive::Quad).vao);
  glDrawElements(GL_TRIANGLES, meshes_.primitive(Primitive::Quad).indexCount, GL_UNSIGNED_INT,
                 nullptr);
  clock_.countDraws(Pass::World);
}

}  // namespace zep::gl
