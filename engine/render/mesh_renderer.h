// MeshRenderer: what a window backend needs to draw an object's mesh — which mesh, and
// the object's own materials (a colour tint and an optional picture). This is data only:
// the headless backend draws nothing and the window backend reads it each frame, so game
// code can change a material (the parking marking turning green) and tests can read it
// back without a window.
//
// Each renderer owns its materials; changing one never affects another object. Colours
// are RGBA in 0..1.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/texture.h"
#include "engine/math/color.h"

namespace zep {

struct Material {
  Color color = Color::white();
  Texture texture;  // empty: plain colour
  static void describe(FieldList<Material>& f);
};

class MeshRenderer : public Component {
  ZEP_COMPONENT(MeshRenderer)
 public:
  // A built-in primitive ("cube", "plane", "cylinder", "sphere") or a mesh file's name in
  // content/; an empty name draws nothing.
  std::string mesh = "cube";
  std::vector<Material> materials{Material{}};

  // The first material: the one a plain "the material" means. A renderer whose scene gave
  // it no materials gets a default one here, so there is always one to change.
  Material& material();
  const Material* firstMaterial() const { return materials.empty() ? nullptr : &materials.front(); }
};

}  // namespace zep
