// Before a scene or template is built: how many objects it would make and how deeply its
// objects nest (children in children, templates in templates), worked out from the JSON
// alone, without building anything. A load past the limits is refused here, with the
// file, the JSON path and the reason, before any memory is taken for it: a file that nests
// thousands of levels would otherwise overflow the stack of the recursive builder, and a
// few templates that each hold two copies of the one before ask for billions of objects.
// Each template is counted once per load, so the count costs no more than reading the
// files. Faults of any other kind are left for the builder to report.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene_io/json_path.h"

namespace zep {

class SceneTemplates;

// What one load may build. Far above any real scene (the largest level has a few hundred
// objects and nests a dozen levels), low enough to refuse a hostile file in milliseconds.
struct SceneLimits {
  int maxDepth = 256;                    // levels of objects, a template counting as one
  std::uint64_t maxObjects = 1'000'000;  // objects one load may build
  // Colliders on one object (a body's shape is built from all of them). The heaviest
  // object of the game carries a dozen.
  std::uint64_t maxCollidersPerObject = 4096;
};

class SceneCensus {
 public:
  SceneCensus(SceneTemplates& templates, const SceneLimits& limits)
      : templates_(templates), limits_(limits) {}

  // A scene document ({"objects": [...]}) read from `file`. Throws SceneError.
  void checkScene(const nlohmann::json& doc, const std::string& file);
  // A template about to be built on its own. Throws SceneError.
  void checkTemplate(std::string_view name);

 private:
  struct Count {
    std::uint64_t objects = 1;
    int height = 1;  // levels from this entry down, itself included
  };
  Count entry(const nlohmann::json& e, const std::string& file, JsonPath& path, int depth);
  Count templateCount(std::string_view name, const std::string& usedAt, int depth);
  [[noreturn]] void tooMany(const std::string& file, const JsonPath& path, std::uint64_t n,
                            const char* what) const;

  SceneTemplates& templates_;
  const SceneLimits& limits_;
  std::map<std::string, Count, std::less<>> counted_;
  std::vector<std::string> counting_;  // templates being counted, outermost first
};

}  // namespace zep
