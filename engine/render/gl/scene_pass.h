// Draws the world: every MeshRenderer and TextMesh on an active object of the App's scene,
// through one view (the camera's, or a plain default one), lit by one directional light
// (with the shadows of the opaque meshes) with an ambient term and optional distance fog. Opaque
// materials first, then those whose colour is see-through (alpha below 1) over them without writing
// depth. Walks the scene each frame into lists that keep their capacity, so a steady frame
// allocates nothing.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"

namespace zep {
class App;
class MeshRenderer;
class TextMesh;
}  // namespace zep

namespace zep::gl {

class MeshCache;
struct GpuMesh;
class PassClock;
class Program;
class ShadowMap;
class Sky;
struct SkyGround;
class StaticBatches;
struct StaticBatch;
class TextTextures;
class TextureCache;

// Where the world is seen from, for one frame.
struct RenderView {
  glm::mat4 view{1.0f}, projection{1.0f};
  glm::vec3 eye{0, 0, 0};
  glm::vec3 forward{0, 0, 1};  // where the view looks: the shadow map covers the ground there
  Color clearColor{0.19f, 0.30f, 0.47f, 1};
  bool clearDepthOnly = false;
  bool sky = false;           // outdoors: the sky behind (sky.h) and the light's fog
  Rect viewport{0, 0, 1, 1};  // fractions of the screen, origin bottom-left
};

// The plain view of a scene without a camera: from 12 m behind and 6 m above the origin,
// looking at it, 60 degrees of vertical field of view.
RenderView defaultView(int screenWidth, int screenHeight);

struct Light {
  // Low, 6 degrees up and 15 left of the way levels start (+z): the chase camera sees the
  // sun between the screen's texts and dials, landscape or portrait; shadows fall long.
  glm::vec3 towardsLight{-0.2574f, 0.1045f, 0.9606f};  // normalised when used
  glm::vec3 color{0.8f, 0.8f, 0.75f};
  glm::vec3 ambient{0.72f, 0.74f, 0.8f};
  float groundShade = 0.5f;  // ambient on a face turned down, as a share of a face turned up
  // The haze far things fade into, which is also the sky's colour at the horizon.
  glm::vec3 fogColor{0.70f, 0.80f, 0.90f};
  float fogDensity = 0.0025f;  // per metre, in views with a sky; 0: no fog
  bool shadows = true;         // opaque meshes shadow what lies behind them from the light
  // Shortcuts that draw the same picture for less work: flat-faced meshes lit once per face,
  // no shadow lookups on a mesh the light's map cannot shadow. Off, every mesh is lit and
  // looked up pixel by pixel (what the shortcuts are checked against).
  bool shadingShortcuts = true;
};

class ScenePass {
 public:
  ScenePass(MeshCache& meshes, TextureCache& textures, TextTextures& texts, PassClock& clock);
  ~ScenePass();

  void draw(App& app, const RenderView& view, const Light& light, int screenWidth,
            int screenHeight);
  // Static scenery merged into batches (static_batches.h); on unless a test or bench
  // compares with every mesh drawn alone.
  void batchStatic(bool on) { batching_ = on; }
  // The scene is gone: its batches go with it.
  void forgetScene();

 private:
  void drawRenderer(const MeshRenderer& r, bool opaque);
  void drawBatch(const StaticBatch& b);
  bool groundUnder(const RenderView& view, SkyGround& ground);
  bool cutByNearPlane(glm::vec3 low, glm::vec3 high) const;
  void cullFaces(unsigned frontFace);
  void drawText(const TextMesh& t);

  MeshCache& meshes_;
  TextureCache& textures_;
  TextTextures& texts_;
  PassClock& clock_;
  // The lit program in four kinds, plain colour or textured, flat-faced or curved: a software
  // driver runs a shader's every branch, so a colour-only mesh would pay for the texture
  // lookup, and a flat face for lighting each pixel.
  struct Lit {
    std::unique_ptr<Program> program;
    int uModel, uViewProj, uColor, uTex, uUvOffset, uUvScale, uLightDir, uLightColor, uAmbient,
        uGroundShade, uFogColor, uFogScale, uEye, uShadowProj, uShadowMap;
  };
  static constexpr int kTextured = 1, kFlatFaces = 2, kShadowed = 4;
  static Lit makeLit(int kind);
  // The kind for what is drawn this frame: its box low..high mapped to the world by `model`.
  const Lit& litFor(bool textured, bool flatFaces, const glm::mat4& model, glm::vec3 low,
                    glm::vec3 high) const;
  // Whether the light's map can shadow a point of that box.
  bool shadowCanFall(const glm::mat4& model, glm::vec3 low, glm::vec3 high) const;
  void use(const Lit& lit);
  std::unique_ptr<ShadowMap> shadow_;
  std::unique_ptr<Sky> sky_;
  Lit lit_[8];
  // This frame: every pixel lit and looked up in the map (Light::shadingShortcuts off); the
  // light casts shadows; world to the map's texture coordinates and biased depth.
  bool noShortcuts_ = false;
  bool shadows_ = false;
  glm::mat4 shadowProj_{1.0f};
  std::unique_ptr<StaticBatches> batches_;
  bool batching_ = true;
  const Lit* current_ = nullptr;
  // The box round the view's near plane, in the world: a closed mesh that reaches into it
  // may show its inside.
  glm::vec3 nearLow_{0, 0, 0}, nearHigh_{0, 0, 0};
  unsigned frontFace_ = 0;  // the GL winding of faces turned to the view while culling; 0: off
  std::vector<MeshRenderer*> renderers_, opaque_, seeThrough_;
  std::vector<TextMesh*> texts3d_;
};

}  // namespace zep::gl
