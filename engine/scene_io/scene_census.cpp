/*
 * Walks the JSON of a scene or template by recursion and adds up objects and levels, throwing
 * SceneError when a limit is passed. entry() counts an object with its children and hands a
 * template name to templateCount(), which calls entry() back on the template's root. Finished
 * template counts stay in counted_ and are reused whatever the depth, so entry() checks the depth
 * again at the place of use. counting_ holds the templates in progress and stops a cycle.
 */
#include "engine/scene_io/scene_census.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/scene_io/quoted_input.h"
#include "engine/scene_io/scene_error.h"
#include "engine/scene_io/scene_templates.h"

namespace zep {

using nlohmann::json;

namespace {

// Unsigned addition would wrap to a small number and slip under the limit, so the sum sticks at
// the maximum; comparing with max - b finds the overflow beforehand.
std::uint64_t addCapped(std::uint64_t a, std::uint64_t b) {
  return a > std::numeric_limits<std::uint64_t>::max() - b
             ? std::numeric_limits<std::uint64_t>::max()
             : a + b;
}

// 1234567 as "1,234,567".
std::string grouped(std::uint64_t n) {
  std::string digits = std::to_string(n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: for 1234567 at i = 1 and i =
    // 4. The i > 0 test keeps 123456 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

void SceneCensus::tooMany(const std::string& file, const JsonPath& path, std::uint64_t n,
                          const char* what) const {
  throw SceneError(
      file, path.text(),
      std::string(what) + " would make " +
          (n == std::numeric_limits<std::uint64_t>::max() ? "more than 10^19" : grouped(n)) +
          " objects, more than the " + grouped(limits_.maxObjects) + " one load may build");
}

void SceneCensus::checkScene(const json& doc, const std::string& file) {
  if (!doc.is_object()) return;
  const auto objects = doc.find("objects");
  if (objects == doc.end() || !objects->is_array()) return;
  JsonPath path;
  JsonPath::Scoped at(path, "objects");
  std::uint64_t total = 0;
  for (size_t i = 0; i < objects->size(); ++i) {
    JsonPath::Scoped item(path, i);
    total = addCapped(total, entry((*objects)[i], file, path, 1).objects);
  }
  // Two roots of 600,000 objects each pass entry() at the default limit; their sum of 1,200,000 is
  // refused here.
  if (total > limits_.maxObjects) tooMany(file, path, total, "the scene's objects");
}

void SceneCensus::checkTemplate(std::string_view name) { templateCount(name, {}, 0); }

SceneCensus::Count SceneCensus::entry(const json& e, const std::string& file, JsonPath& path,
                                      int depth) {
  if (depth > limits_.maxDepth)
    throw SceneError(file, path.text(),
                     "objects nest more than " + std::to_string(limits_.maxDepth) +
                         " levels deep here (children in children, or templates in templates)");
  Count c;
  if (!e.is_object()) return c;  // not an object entry: the builder says why
  if (auto components = e.find("components"); components != e.end() && components->is_array() &&
                                              components->size() > limits_.maxCollidersPerObject) {
    std::uint64_t colliders = 0;
    for (const json& component : *components)
      if (auto type = component.find("type");
          component.is_object() && type != component.end() && type->is_string() &&
          type->get_ref<const std::string&>().ends_with("Collider"))
        ++colliders;
    if (colliders > limits_.maxCollidersPerObject) {
      JsonPath::Scoped at(path, "components");
      throw SceneError(file, path.text(),
                       grouped(colliders) + " colliders on one object, more than the " +
                           grouped(limits_.maxCollidersPerObject) + " an object may carry");
    }
  }
  if (auto t = e.find("template"); t != e.end() && t->is_string()) {
    JsonPath::Scoped at(path, "template");
    const std::string& name = t->get_ref<const std::string&>();
    const Count inside = templateCount(name, file + " " + path.text(), depth);
    // A template counted before, used deeper here than there.
    if (depth + inside.height > limits_.maxDepth)
      throw SceneError(file, path.text(),
                       "template '" + quotedInput(name) + "' nests " +
                           std::to_string(inside.height) + " levels, which here goes past " +
                           std::to_string(limits_.maxDepth) + " levels deep");
    // The instance adds a level but no object, as the template's root is already counted: a
    // template of 3 objects on 2 levels gives {3, 3}.
    c = {inside.objects, inside.height + 1};
  }
  if (auto children = e.find("children"); children != e.end() && children->is_array()) {
    JsonPath::Scoped at(path, "children");
    for (size_t i = 0; i < children->size(); ++i) {
      JsonPath::Scoped item(path, i);
      const Count child = entry((*children)[i], file, path, depth + 1);
      c.objects = addCapped(c.objects, child.objects);
      c.height = std::max(c.height, child.height + 1);
    }
  }
  // Templates that each hold two of the one before count 1, 3, 7 and so on; at the default limit
  // the twentieth, with 1,048,575, is refused.
  if (c.objects > limits_.maxObjects)
    tooMany(file, path, c.objects, "this object and all it holds");
  return c;
}

SceneCensus::Count SceneCensus::templateCount(std::string_view name, const std::string& usedAt,
                                              int depth) {
  if (auto it = counted_.find(name); it != counted_.end()) return it->second;
  // A template inside itself: the builder names the cycle.
  if (std::find(counting_.begin(), counting_.end(), name) != counting_.end()) return {};
  const SceneTemplates::Document* doc = nullptr;
  try {
    // The pointer stays valid while nested templates load, because SceneTemplates keeps its
    // documents behind unique_ptr.
    doc = templates_.find(name);
  } catch (const SceneError&) {
    return {};  // not JSON: the builder reports it where it is used
  }
  if (!doc) return {};
  counting_.emplace_back(name);
  JsonPath path;
  Count c;
  try {
    c = entry(doc->root, doc->file, path, depth + 1);
  } catch (const SceneError& e) {
    counting_.pop_back();
    if (usedAt.empty()) throw;
    throw e.within("template '" + quotedInput(name) + "' used at " + usedAt);
  }
  counting_.pop_back();
  counted_.emplace(std::string(name), c);
  return c;
}

}  // namespace zep
