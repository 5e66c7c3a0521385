/*
 * Reads JSON into C++ objects, steered by field descriptions. readFields matches each key to a
 * description and passes the value to readFieldValue, which switches on the kind and recurses for
 * arrays, optionals and records. Each level puts its key or index on ctx.path, so the SceneError
 * thrown by refuse names the exact spot. References are not resolved here but queued in
 * ctx.pending. Values are written as they are read, so a refusal can leave the owner partly
 * filled.
 */
#include "engine/scene_io/field_reader.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/scene_io/quoted_input.h"
#include "engine/scene_io/scene_error.h"

namespace zep {

using nlohmann::json;

namespace {

bool isNumber(const json& v) { return v.is_number(); }

float readNumber(const json& v, FieldReadContext& ctx) {
  if (!isNumber(v)) refuse(ctx, "expected a number, got " + describeJson(v));
  // A number beyond a float's range would reach the game as infinity.
  const float f = static_cast<float>(v.get<double>());
  // For example, 1e39 is finite as a double but not as a float.
  if (!std::isfinite(f)) refuse(ctx, "the number " + v.dump() + " is out of range");
  return f;
}

// A fixed-size array of numbers ([x, y], [r, g, b, a] …) into out[0..n).
void readNumbers(const json& v, float* out, size_t minCount, size_t maxCount, const char* form,
                 FieldReadContext& ctx) {
  // The upper bound keeps out[i] inside the caller's array. A shorter array leaves the remaining
  // floats as the caller set them, which is how a colour without alpha keeps its 1.
  if (!v.is_array() || v.size() < minCount || v.size() > maxCount)
    refuse(ctx, std::string("expected ") + form + ", got " + describeJson(v));
  for (size_t i = 0; i < v.size(); ++i) {
    JsonPath::Scoped at(ctx.path, i);
    out[i] = readNumber(v[i], ctx);
  }
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool parseHexColor(std::string_view s, Color& out) {
  // A '#' with six or eight digits; the loop below then runs three or four times, and with six
  // digits alpha stays 1.
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
    const int hi = hexDigit(s[1 + i * 2]), lo = hexDigit(s[2 + i * 2]);
    if (hi < 0 || lo < 0) return false;
    // "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
    c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  // Written only after every digit has parsed, so a bad string leaves the old colour in place.
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

// Checks the form of a reference and queues it. It may be a plain path, or an object with an
// "object" key and, for component references only, an optional "component" key.
void readReference(const json& v, void* address, const FieldType& type, FieldReadContext& ctx) {
  const bool component = type.kind == FieldKind::ComponentRef;
  // The reference is left empty now and filled when it is resolved, so a refused
  // resolution never leaves an old target behind.
  if (component)
    type.setComponent(address, nullptr);
  else
    static_cast<Ref<SceneObject>*>(address)->reset();
  // Null is complete already: the reference was emptied above and nothing is queued.
  if (v.is_null()) return;

  PendingReference p;
  // Queued as a raw address, so the storage holding the reference must not move or go away before
  // it is resolved.
  p.address = address;
  p.type = &type;
  // The short form names only the object, so componentType stays empty.
  if (v.is_string()) {
    p.objectPath = v.get<std::string>();
  } else if (v.is_object()) {
    for (const auto& [key, item] : v.items()) {
      JsonPath::Scoped at(ctx.path, key);
      if (key == "object") {
        if (!item.is_string()) refuse(ctx, "expected an object path, got " + describeJson(item));
        p.objectPath = item.get<std::string>();
      } else if (key == "component" && component) {
        if (!item.is_string())
          refuse(ctx, "expected a component type name, got " + describeJson(item));
        p.componentType = item.get<std::string>();
        // Checks only that such a type is registered, not that it suits this field.
        if (!ComponentRegistry::find(p.componentType))
          refuse(ctx, "unknown component type '" + quotedInput(p.componentType) + "'");
      } else {
        refuse(ctx, component ? "unknown key '" + quotedInput(key) +
                                    "' (a component reference has \"object\" and \"component\")"
                              : "unknown key '" + quotedInput(key) +
                                    "' (an object reference has \"object\")");
      }
    }
    if (!v.contains("object")) refuse(ctx, "the reference needs an \"object\" path");
  } else {
    refuse(ctx,
           component
               ? "expected an object path, {\"object\": path, \"component\": type} or null, got " +
                     describeJson(v)
               : "expected an object path or null, got " + describeJson(v));
  }
  if (p.objectPath.empty()) refuse(ctx, "the object path is empty (use null for no reference)");
  // Stored as text because ctx.path changes as reading goes on, and a later error still has to
  // name this place.
  p.jsonPath = ctx.path.text();
  ctx.pending.push_back(std::move(p));
}

// Calls f with every number a field value holds (vectors by component, arrays by element).
template <class F>
void eachNumber(const FieldType& type, void* address, F&& f) {
  // Kinds that fall to the default, among them Color, Rect and Record, yield no numbers, so limits
  // on such a field have no effect. A record's own fields are checked when readFields reads them.
  switch (type.kind) {
    case FieldKind::Int: f(*static_cast<int*>(address)); return;
    case FieldKind::Float: f(*static_cast<float*>(address)); return;
    case FieldKind::Vec2: {
      const auto& v = *static_cast<glm::vec2*>(address);
      f(v.x);
      f(v.y);
      return;
    }
    case FieldKind::Vec3: {
      const auto& v = *static_cast<glm::vec3*>(address);
      f(v.x);
      f(v.y);
      f(v.z);
      return;
    }
    case FieldKind::Array:
      for (size_t i = 0, n = type.size(address); i < n; ++i)
        eachNumber(type.element(), type.at(address, i), f);
      return;
    default: return;
  }
}

// Refuses a value the field's limits rule out.
void checkLimits(const FieldDesc& d, void* address, FieldReadContext& ctx) {
  if (!d.limited()) return;
  // Runs on the value already stored, so an array is checked element by element after it has been
  // filled.
  eachNumber(*d.type, address, [&](double v) {
    // With a minimum of 0, the value 0 passes unless minExcluded is set. The negated comparisons
    // would refuse a NaN as well.
    if (d.minExcluded ? !(v > d.min) : !(v >= d.min))
      refuse(ctx, "'" + d.name + "' must be " + (d.minExcluded ? "greater than " : "at least ") +
                      describeNumber(d.min) + ", got " + describeNumber(v));
    if (v > d.max)
      refuse(ctx, "'" + d.name + "' must be at most " + describeNumber(d.max) + ", got " +
                      describeNumber(v));
  });
}

}  // namespace

std::string describeNumber(double value) {
  char buf[32];
  // %g keeps six significant digits: 0.5 stays "0.5", while 1234567 becomes "1.23457e+06". The
  // longest result fits the buffer easily.
  std::snprintf(buf, sizeof buf, "%g", value);
  return buf;
}

// Never returns. Callers rely on the throw to stop before they use the bad value, so it must not
// become a mere log entry.
void refuse(const FieldReadContext& ctx, std::string reason) {
  throw SceneError(ctx.file, ctx.path.text(), std::move(reason));
}

// Arrays and objects are described by kind or length instead of being dumped, so a large one does
// not swamp the message.
std::string describeJson(const json& v) {
  switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return v.get<bool>() ? "true" : "false";
    case json::value_t::string:
      return "the string \"" + quotedInput(v.get_ref<const std::string&>()) + "\"";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return "the number " + v.dump();
    case json::value_t::object: return "an object";
    case json::value_t::array:
      return v.empty() ? "an empty array" : "an array of " + std::to_string(v.size());
    default: return "a value of another kind";
  }
}

// The casts below are unchecked: address must point to a live value of exactly the kind that type
// describes.
void readFieldValue(const json& v, void* address, const FieldType& type, FieldReadContext& ctx) {
  switch (type.kind) {
    case FieldKind::Bool:
      if (!v.is_boolean()) refuse(ctx, "expected true or false, got " + describeJson(v));
      *static_cast<bool*>(address) = v.get<bool>();
      return;
    case FieldKind::Int: {
      // A whole number written as a float is accepted: 3.0 reads as 3, while 3.5 is refused.
      if (v.is_number_float()) {
        const double d = v.get<double>();
        if (d != std::floor(d)) refuse(ctx, "expected an integer, got " + describeJson(v));
        // Tested before the cast, because converting a double outside int's range is undefined.
        if (d < INT_MIN || d > INT_MAX) refuse(ctx, "the integer " + v.dump() + " is out of range");
        *static_cast<int*>(address) = static_cast<int>(d);
        return;
      }
      // Unsigned comes first because is_number_integer is true for unsigned values too, and one
      // above INT64_MAX would turn negative when read as int64_t.
      if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX))
          refuse(ctx, "the integer " + v.dump() + " is out of range");
      } else if (v.is_number_integer()) {
        const std::int64_t i = v.get<std::int64_t>();
        if (i < INT_MIN || i > INT_MAX) refuse(ctx, "the integer " + v.dump() + " is out of range");
      } else {
        refuse(ctx, "expected an integer, got " + describeJson(v));
      }
      *static_cast<int*>(address) = v.get<int>();
      return;
    }
    case FieldKind::Float: *static_cast<float*>(address) = readNumber(v, ctx); return;
    case FieldKind::String:
      if (!v.is_string()) refuse(ctx, "expected a string, got " + describeJson(v));
      *static_cast<std::string*>(address) = v.get<std::string>();
      return;
    case FieldKind::Enum: {
      const auto names = type.enumNames;
      if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        // The match is exact, including case, and the name's position in the list is the enum's
        // value.
        for (size_t i = 0; i < names.size(); ++i)
          if (names[i] == s) {
            type.setEnum(address, static_cast<int>(i));
            return;
          }
        std::string list;
        for (size_t i = 0; i < names.size(); ++i) list += (i ? ", " : "") + std::string(names[i]);
        refuse(ctx, "'" + quotedInput(s) + "' is not one of " + list);
      }
      if (v.is_number_integer() || v.is_number_unsigned()) {
        // The cap keeps a huge unsigned number large and positive, so it fails the range test
        // below.
        const std::int64_t i = v.is_number_unsigned()
                                   ? static_cast<std::int64_t>(
                                         std::min<std::uint64_t>(v.get<std::uint64_t>(), INT64_MAX))
                                   : v.get<std::int64_t>();
        if (i < 0 || i >= static_cast<std::int64_t>(names.size()))
          refuse(ctx, "the enum value " + v.dump() + " is out of range 0.." +
                          std::to_string(static_cast<int>(names.size()) - 1));
        type.setEnum(address, static_cast<int>(i));
        return;
      }
      // The throw is what keeps this case from running on into Vec2.
      refuse(ctx, "expected a member name or number, got " + describeJson(v));
    }
    case FieldKind::Vec2: {
      float f[2];
      readNumbers(v, f, 2, 2, "[x, y]", ctx);
      *static_cast<glm::vec2*>(address) = {f[0], f[1]};
      return;
    }
    case FieldKind::Vec3: {
      float f[3];
      readNumbers(v, f, 3, 3, "[x, y, z]", ctx);
      *static_cast<glm::vec3*>(address) = {f[0], f[1], f[2]};
      return;
    }
    case FieldKind::Color: {
      auto* c = static_cast<Color*>(address);
      if (v.is_string()) {
        if (!parseHexColor(v.get_ref<const std::string&>(), *c))
          refuse(ctx, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + describeJson(v));
        return;
      }
      // Three numbers leave the fourth at 1, which is opaque.
      float f[4] = {1, 1, 1, 1};
      readNumbers(v, f, 3, 4, "a colour [r, g, b], [r, g, b, a] or \"#rrggbb\"", ctx);
      *c = {f[0], f[1], f[2], f[3]};
      return;
    }
    case FieldKind::Rect: {
      float f[4];
      readNumbers(v, f, 4, 4, "[x, y, width, height]", ctx);
      *static_cast<Rect*>(address) = {f[0], f[1], f[2], f[3]};
      return;
    }
    case FieldKind::Texture:
      if (v.is_null()) {
        *static_cast<Texture*>(address) = Texture();
        return;
      }
      if (!v.is_string()) refuse(ctx, "expected a texture name or null, got " + describeJson(v));
      *static_cast<Texture*>(address) = ctx.app.textures().load(v.get_ref<const std::string&>());
      return;
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: readReference(v, address, type, ctx); return;
    case FieldKind::Record:
      if (!v.is_object())
        refuse(ctx, "expected an object of record fields, got " + describeJson(v));
      readFields(v, address, type.recordFields(), "the record", ctx);
      return;
    case FieldKind::Optional:
      // Null empties the optional, whereas an empty object {} leaves it holding a value.
      if (v.is_null()) {
        type.clear(address);
        return;
      }
      if (!v.is_object())
        refuse(ctx, "expected null or an object of record fields, got " + describeJson(v));
      {
        // A value already present is read over, not replaced, so fields missing from the JSON keep
        // what they had.
        void* value = type.value(address);
        if (!value) value = type.emplace(address);
        readFieldValue(v, value, type.element(), ctx);
      }
      return;
    case FieldKind::Array: {
      if (!v.is_array()) refuse(ctx, "expected an array, got " + describeJson(v));
      const FieldType& element = type.element();
      // The array takes its final size before any element is read. Growing it element by element
      // could move earlier ones and leave the addresses in ctx.pending dangling.
      type.resize(address, v.size());
      for (size_t i = 0; i < v.size(); ++i) {
        JsonPath::Scoped at(ctx.path, i);
        readFieldValue(v[i], type.at(address, i), element, ctx);
      }
      return;
    }
  }
  // Reached only for a kind without a case above, since each case returns or throws.
  refuse(ctx, "this field's kind cannot be read from a file");
}

void readFields(const json& values, void* owner, const std::vector<FieldDesc>& fields,
                std::string_view ownerName, FieldReadContext& ctx) {
  // Driven by the keys present, so a field the JSON does not mention keeps its current value.
  for (const auto& [key, value] : values.items()) {
    JsonPath::Scoped at(ctx.path, key);
    const FieldDesc* desc = nullptr;
    for (const FieldDesc& f : fields)
      if (f.name == key) {
        desc = &f;
        break;
      }
    // An unknown key is an error instead of being skipped, so a misspelt field name does not pass
    // unnoticed.
    if (!desc) refuse(ctx, "unknown field '" + quotedInput(key) + "' of " + std::string(ownerName));
    // The value is stored first and checked second, because checkLimits reads it back from the
    // field. A value refused for its limits has therefore already replaced the old one.
    readFieldValue(value, desc->in(owner), *desc->type, ctx);
    checkLimits(*desc, desc->in(owner), ctx);
  }
}

}  // namespace zep
