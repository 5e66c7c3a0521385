/*
 * Turns live engine values into ordered JSON by walking the field registry, the reverse of the
 * reader. writeObjectTree recurses over children and calls writeComponent, which hands the
 * component's field list to writeFields; that calls writeFieldValue per field. Records, optionals
 * and arrays call back into these two, so nesting follows the data. Nothing is modified or cached,
 * so calls need no order, but the objects must stay alive and unchanged during the walk.
 */
#include "engine/scene_io/field_writer.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace zep {

using json = nlohmann::ordered_json;

json floatJson(float value) {
  if (!std::isfinite(value)) return nullptr;  // JSON has no infinities; never read back
  if (value == 0) value = 0;                  // -0 (from Euler angles) reads as 0 anyway
  // The JSON library prints doubles as their shortest decimal; widening the float directly
  // would print its binary tail (0.1f as 0.10000000149011612). Going through the float's
  // own shortest text gives the double that prints as "0.1".
  char buf[32];
  // to_chars adds no terminator and strtod needs one, so one byte of the buffer is held back for
  // it.
  auto r = std::to_chars(buf, buf + sizeof buf - 1, value);
  *r.ptr = '\0';
  return std::strtod(buf, nullptr);
}

namespace {

json vec(std::initializer_list<float> values) {
  json a = json::array();
  for (float v : values) a.push_back(floatJson(v));
  return a;
}

// The plain path is written only when c is the first component whose type is exactly the field's
// type, because resolve() in the loader tries that one first. For a field of a base type holding a
// derived component, the exact test fails and the type name is written too.
json componentRefJson(const Component* c, const FieldType& type) {
  if (!c) return nullptr;
  const SceneObject& o = c->object();
  const ComponentType& target = type.targetType();
  if (&c->type() == &target) {
    for (const auto& other : o.components())
      if (&other->type() == &target) {
        if (other.get() == c) return o.path();
        break;
      }
  }
  return json{{"object", o.path()}, {"component", c->type().name}};
}

}  // namespace

json writeFieldValue(const void* address, const FieldType& type) {
  switch (type.kind) {
    case FieldKind::Bool: return *static_cast<const bool*>(address);
    case FieldKind::Int: return *static_cast<const int*>(address);
    case FieldKind::Float: return floatJson(*static_cast<const float*>(address));
    case FieldKind::String: return *static_cast<const std::string*>(address);
    case FieldKind::Enum: {
      const int v = type.getEnum(address);
      // The sign is tested before the cast, since a negative number would become a huge size_t.
      // With three names, 2 is written as the third name, while 3 and -1 are written as plain
      // numbers.
      if (v >= 0 && static_cast<size_t>(v) < type.enumNames.size())
        return std::string(type.enumNames[static_cast<size_t>(v)]);
      return v;
    }
    case FieldKind::Vec2: {
      const auto& v = *static_cast<const glm::vec2*>(address);
      return vec({v.x, v.y});
    }
    case FieldKind::Vec3: {
      const auto& v = *static_cast<const glm::vec3*>(address);
      return vec({v.x, v.y, v.z});
    }
    case FieldKind::Color: {
      const auto& c = *static_cast<const Color*>(address);
      return vec({c.r, c.g, c.b, c.a});
    }
    case FieldKind::Rect: {
      const auto& r = *static_cast<const Rect*>(address);
      return vec({r.x, r.y, r.width, r.height});
    }
    case FieldKind::Texture: {
      const auto& t = *static_cast<const Texture*>(address);
      if (t.name().empty()) return nullptr;
      return t.name();
    }
    case FieldKind::ObjectRef: {
      // A reference whose target is gone gives null here just like an empty one, so no stale
      // pointer is followed.
      const SceneObject* o = static_cast<const Ref<SceneObject>*>(address)->tryGet();
      if (!o) return nullptr;
      return o->path();
    }
    case FieldKind::ComponentRef: return componentRefJson(type.getComponent(address), type);
    case FieldKind::Record: return writeFields(address, type.recordFields());
    case FieldKind::Optional: {
      // The registry's accessors take a non-const address. The cast only satisfies that signature:
      // the value is read here, not changed.
      void* v = type.value(const_cast<void*>(address));
      if (!v) return nullptr;
      return writeFieldValue(v, type.element());
    }
    case FieldKind::Array: {
      json a = json::array();
      const FieldType& element = type.element();
      const size_t n = type.size(address);
      for (size_t i = 0; i < n; ++i)
        a.push_back(writeFieldValue(type.at(const_cast<void*>(address), i), element));
      return a;
    }
  }
  return nullptr;
}

json writeFields(const void* owner, const std::vector<FieldDesc>& fields) {
  json out = json::object();
  // ordered_json keeps insertion order, so the output follows the field list. Each field's address
  // is worked out from owner, which must be the object these descriptions belong to.
  for (const FieldDesc& f : fields) out[f.name] = writeFieldValue(f.in(owner), *f.type);
  return out;
}

json writeComponent(const Component& component) {
  const ComponentType& type = component.type();
  // Field addresses are taken from self(), not from the Component pointer, as the loader does when
  // it reads the same fields.
  void* self = type.self(const_cast<Component&>(component));
  return json{{"type", type.name},
              {"enabled", component.enabled()},
              {"fields", writeFields(self, type.fields)}};
}

json writeObjectTree(const SceneObject& object) {
  const Transform& t = object.transform();
  // Local values are written because the tree nests: each child is placed relative to the parent
  // entry that holds it.
  const glm::vec3 p = t.localPosition(), e = t.localEulerAngles(), s = t.localScale();
  json components = json::array();
  for (const auto& c : object.components()) components.push_back(writeComponent(*c));
  json children = json::array();
  for (const auto& c : object.children()) children.push_back(writeObjectTree(*c));
  return json{{"name", object.name()},
              {"tag", object.tag()},
              {"layer", object.layer()},
              {"active", object.activeSelf()},
              {"position", vec({p.x, p.y, p.z})},
              {"euler", vec({e.x, e.y, e.z})},
              {"scale", vec({s.x, s.y, s.z})},
              {"components", std::move(components)},
              {"children", std::move(children)}};
}

}  // namespace zep
