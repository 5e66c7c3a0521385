// Reads designer-set field values from JSON into components and records, walking the
// field registry (engine/core/fields.h). Every value is checked against its field's kind;
// anything else is refused with a SceneError naming the file, the JSON path and the reason.
// References are not looked up here: they are queued as PendingReference entries and
// resolved once the whole tree they may point into has been built (scene_loader.cpp).
//
// Value forms, by kind:
//   bool true/false · int an integer (2.0 is accepted) · float any number · string
//   enum member name or its number · vec2 [x, y] · vec3 [x, y, z]
//   color [r, g, b], [r, g, b, a] or "#rrggbb" / "#rrggbbaa" (components 0..1)
//   rect [x, y, width, height] · texture its name, or null for none
//   object reference "Path/From/Root", {"object": path} or null
//   component reference "Path/From/Root" (the first component of the field's type there),
//     {"object": path, "component": "TypeName"} or null
//   record {field: value, …} (fields left out keep their values)
//   optional record null or {field: value, …} · array [value, …]
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"
#include "engine/scene_io/json_path.h"

namespace zep {

class World;

struct PendingReference {
  void* address = nullptr;  // the Ref<…> member
  const FieldType* type = nullptr;
  std::string objectPath;
  std::string componentType;  // empty: the first component the field accepts
  std::string jsonPath;
};

struct FieldReadContext {
  World& app;
  const std::string& file;
  JsonPath& path;  // where `value` sits; the reader pushes and pops below it
  std::vector<PendingReference>& pending;
};

// Throws SceneError at ctx.path.
[[noreturn]] void refuse(const FieldReadContext& ctx, std::string reason);

// One value into the field at `address`.
void readFieldValue(const nlohmann::json& value, void* address, const FieldType& type,
                    FieldReadContext& ctx);

// A {"name": value, …} object into the fields of `owner` (a component's self() or a
// record); a name that is not among `fields` is refused. `ownerName` is for messages.
void readFields(const nlohmann::json& values, void* owner, const std::vector<FieldDesc>& fields,
                std::string_view ownerName, FieldReadContext& ctx);

// "a string", "an array of 2", "null" …: how a JSON value is described in messages.
std::string describeJson(const nlohmann::json& value);
// A number as messages show it, to six digits ("-1", "0.25", "1e+06").
std::string describeNumber(double value);

}  // namespace zep
