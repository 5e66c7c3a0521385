/*
 * Gives each field kind a printable word and keeps the single list of registered game statics,
 * which resetAll puts back to the values captured at registration.
 */
#include "engine/core/fields.h"

namespace zep {

std::string_view fieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool: return "bool";
    case FieldKind::Int: return "int";
    case FieldKind::Float: return "float";
    case FieldKind::String: return "string";
    case FieldKind::Enum: return "enum";
    case FieldKind::Vec2: return "vec2";
    case FieldKind::Vec3: return "vec3";
    case FieldKind::Color: return "color";
    case FieldKind::Rect: return "rect";
    case FieldKind::Texture: return "texture";
    case FieldKind::ObjectRef: return "object reference";
    case FieldKind::ComponentRef: return "component reference";
    case FieldKind::Record: return "record";
    case FieldKind::Optional: return "optional record";
    case FieldKind::Array: return "array";
  }
  return "?";
}

// Built on first call, because registrations run during static initialization, where a plain
// global vector in this file might not be constructed yet.
std::vector<StaticDesc>& StaticRegistry::all() {
  static std::vector<StaticDesc> statics;
  return statics;
}

void StaticRegistry::resetAll() {
  for (auto& s : all()) s.reset();
}

}  // namespace zep
