/*
 * Exposes a renderer and its materials field by field under fixed names, and implements the
 * by-name access to a material's floats and texture offsets. The floats are a plain list searched
 * from the front.
 */
#include "engine/render/mesh_renderer.h"

namespace zep {

void MaterialFloat::describe(FieldList<MaterialFloat>& f) {
  f.field("name", &MaterialFloat::name);
  f.field("value", &MaterialFloat::value);
}

void Material::describe(FieldList<Material>& f) {
  f.field("color", &Material::color);
  f.field("texture", &Material::texture);
  f.field("textureOffset", &Material::textureOffset);
  f.field("textureScale", &Material::textureScale);
  f.field("normalMapOffset", &Material::normalMapOffset);
  f.field("floats", &Material::floats);
}

float Material::getFloat(std::string_view name, float fallback) const {
  for (const auto& p : floats)
    if (p.name == name) return p.value;
  return fallback;
}

// Changes the first entry of that name, the same one getFloat finds, so a later duplicate stays
// without effect.
void Material::setFloat(std::string_view name, float value) {
  for (auto& p : floats)
    if (p.name == name) {
      p.value = value;
      return;
    }
  floats.push_back({std::string(name), value});
}

bool Material::setTextureOffset(std::string_view slot, glm::vec2 offset) {
  if (slot == "_MainTex")
    textureOffset = offset;
  else if (slot == "_BumpMap")
    normalMapOffset = offset;
  else
    return false;
  return true;
}

glm::vec2 Material::textureOffsetOf(std::string_view slot) const {
  if (slot == "_MainTex") return textureOffset;
  if (slot == "_BumpMap") return normalMapOffset;
  return {0, 0};
}

ZEP_REGISTER(MeshRenderer, "MeshRenderer") {
  f.field("mesh", &MeshRenderer::mesh);
  f.field("materials", &MeshRenderer::materials);
}

// The reference points into the vector, so it is invalid once materials is resized past its
// capacity or cleared.
Material& MeshRenderer::material() {
  if (materials.empty()) materials.emplace_back();
  return materials.front();
}

}  // namespace zep
