// Builds scene objects from scene files and templates (value forms: field_reader.h).
//
// A scene file is {"objects": [entry, …]}; an entry is either an object
//   {"name", "tag", "layer", "active", "position", "euler", "scale",
//    "components": [{"type", "enabled", "fields": {…}}], "children": [entry, …]}
// or a template instance
//   {"template": NAME, "name", …the same keys…, "overrides": [override, …]}
// where an override is {"object": "child/path", "component": TYPE, "enabled", "fields",
// "active"} addressing an object inside the instance (no "object": its root).
//
// A reference is resolved in the file that wrote it: in a scene its path starts at one of
// the scene's root objects, in a template at the template's root (by the name it has in the
// template file). A template's own references are resolved when it is built, the scene's
// (overrides included) once the whole scene is built, so order in the file never matters.
//
// Every refusal is one SceneError (file, JSON path, reason) and builds nothing: the tree is
// built detached and joins the scene only when all of it, references included, succeeded.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace zep {

class World;
class SceneObject;

// The scene's root objects, built detached (nothing wakes, nothing is in the scene).
std::vector<std::shared_ptr<SceneObject>> buildScene(World& app, const nlohmann::json& doc,
                                                     const std::string& file);
// Parses and builds, then adds every root to the App's current scene (which wakes them).
void loadSceneText(World& app, std::string_view text, const std::string& file);
void loadSceneFile(World& app, const std::string& path);

// A template's tree, detached; uses the App's SceneTemplates. Throws SceneError.
std::shared_ptr<SceneObject> buildTemplate(World& app, std::string_view name);
// The same, placed in the current scene under parent (or as a root) and woken.
SceneObject& instantiateTemplate(World& app, std::string_view name, SceneObject* parent = nullptr);

// Registers every content/scenes/*.json as a scene of that name (loaded from the file each
// time it is loaded), content/prefabs/ as the template folder and content/textures/ as
// where pictures named by scenes are found (NAME.png). Returns how many scenes.
int registerContentScenes(World& app, const std::string& contentDir);

}  // namespace zep
