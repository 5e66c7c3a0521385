// Object templates ("prefabs"): content/prefabs/NAME.json holds one object entry — the
// template's root, in the same form as an object of a scene file, children and nested
// template instances included. The App keeps one SceneTemplates service; a template file is
// read and parsed the first time it is used and kept for the rest of the App's life.
// Templates can also be given as text (tests, tools). Building objects from a template is
// the loader's job (scene_loader.h).
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/system.h"
#include "engine/scene_io/scene_census.h"

namespace zep {

class World;

// Parses the text of a scene or template file (comments allowed); refuses text that is not
// JSON with a SceneError giving the line and column.
nlohmann::json parseSceneJson(std::string_view text, const std::string& file);
// Reads and parses a file; a file that cannot be read is refused the same way.
nlohmann::json readSceneJsonFile(const std::string& path);

class SceneTemplates : public System {
 public:
  struct Document {
    std::string file;  // for messages
    nlohmann::json root;
  };

  explicit SceneTemplates(World&) {}

  // The folder of NAME.json template files (empty: none).
  void setDirectory(std::string dir) { dir_ = std::move(dir); }
  const std::string& directory() const { return dir_; }
  // A template from text; `file` names it in messages (default "<template NAME>").
  // Throws SceneError when the text is not JSON.
  void add(std::string name, std::string_view jsonText, std::string file = {});

  // The template's document, or nullptr when there is no such template. Throws SceneError
  // when its file is not JSON (not kept: the next use reads it again).
  const Document* find(std::string_view name);
  bool has(std::string_view name);

  // What one load (a scene, or a template built on its own) may build; a setting.
  SceneLimits& limits() { return limits_; }

 private:
  SceneLimits limits_;
  std::string dir_;
  std::map<std::string, std::unique_ptr<Document>, std::less<>> docs_;
};

}  // namespace zep
