// Writes field values, components and object trees to JSON through the same field
// registry the loader reads with, in the forms the loader accepts: what is written reads
// back to the same values. Used by the runner's report and by tests that compare a scene
// loaded from a file with one built in code.
//
// Keys keep their order (registration order for fields). Floats are written as the shortest decimal
// that reads back to the same float; enums by member name; colours as [r, g, b, a]; textures by
// name (null for none); references as the target's path from its root (null when empty or gone). A
// component reference is a plain path when the loader's default (the first component of the field's
// type on that object) finds it again, else {"object": path, "component": type}.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/fields.h"

namespace zep {

class Component;
class SceneObject;

nlohmann::ordered_json writeFieldValue(const void* address, const FieldType& type);
// {"name": value, …} for every registered field, in registration order.
nlohmann::ordered_json writeFields(const void* owner, const std::vector<FieldDesc>& fields);
// {"type", "enabled", "fields"}
nlohmann::ordered_json writeComponent(const Component& component);
// One object entry of a scene file, with its local transform, components and children:
// {"name", "tag", "layer", "active", "position", "euler", "scale", "components", "children"}.
nlohmann::ordered_json writeObjectTree(const SceneObject& object);

// A float as the JSON number that prints as its shortest round-trip decimal.
nlohmann::ordered_json floatJson(float value);

}  // namespace zep
