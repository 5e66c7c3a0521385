// MeshRenderer: what a window backend needs to draw an object's mesh — which mesh, and
// the object's own materials (a colour tint, an optional picture with its offset and
// scale, named float properties). This is data only:
// the headless backend draws nothing and the window backend reads it each frame, so game
// code can change a material (the parking marking turning green) and tests can read it
// back without a window.
//
// Each renderer owns its materials; changing one never affects another object. Colours
// are RGBA in 0..1.
#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/texture.h"
#include "engine/math/color.h"

namespace zep {

// A named number a material carries for its shader or for game code ("_Glossiness").
struct MaterialFloat {
  std::string name;
  float value = 0;
  static void describe(FieldList<MaterialFloat>& f);
};

struct Material {
  Color color = Color::white();
  Texture texture;  // empty: plain colour
  // Texture coordinates are uv * textureScale + textureOffset, repeating: water and road
  // surfaces scroll by moving the offset each frame.
  glm::vec2 textureOffset{0, 0};
  glm::vec2 textureScale{1, 1};
  // The normal map's own offset, for shaders that scroll it apart from the main texture.
  glm::vec2 normalMapOffset{0, 0};
  std::vector<MaterialFloat> floats;

  // A named float, or `fallback` when the material has none of that name.
  float getFloat(std::string_view name, float fallback = 0) const;
  // Sets (or adds) a named float; no allocation once the name exists.
  void setFloat(std::string_view name, float value);
  // Offsets by texture slot name: "_MainTex" is textureOffset, "_BumpMap" normalMapOffset;
  // false (and nothing changed) for any other slot.
  bool setTextureOffset(std::string_view slot, glm::vec2 offset);
  glm::vec2 textureOffsetOf(std::string_view slot) const;  // (0, 0) for another slot
  static void describe(FieldList<Material>& f);
};

class MeshRenderer : public Component {
  ZEP_COMPONENT(MeshRenderer)
 public:
  // A built-in primitive: "cube" (1 m each way), "sphere" (1 m across), "capsule" and
  // "cylinder" (2 m tall along y, 1 m across), "plane" (10 x 10 m facing up), "wheel" (a
  // 1 m wheel, 0.4 m wide, rolling about x), "quad" (1 x 1 m facing up, for decals such as
  // skid marks) or "terrain" (the object's HeightFieldCollider); any other name draws
  // nothing.
  std::string mesh = "cube";
  std::vector<Material> materials{Material{}};

  // The first material: the one a plain "the material" means. A renderer whose scene gave
  // it no materials gets a default one here, so there is always one to change.
  Material& material();
  const Material* firstMaterial() const { return materials.empty() ? nullptr : &materials.front(); }
};

}  // namespace zep
