#include "engine/render/mesh_renderer.h"

namespace zep {

void Material::describe(FieldList<Material>& f) {
  f.field("color", &Material::color);
  f.field("texture", &Material::texture);
}

ZEP_REGISTER(MeshRenderer, "MeshRenderer") {
  f.field("mesh", &MeshRenderer::mesh);
  f.field("materials", &MeshRenderer::materials);
}

Material& MeshRenderer::material() {
  if (materials.empty()) materials.emplace_back();
  return materials.front();
}

}  // namespace zep
