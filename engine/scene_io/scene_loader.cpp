/*
 * Builds object trees from scene and template JSON and hands them to the World once they are
 * complete. TreeBuilder first lets the census refuse oversized input, then entry() recurses
 * through children and, by way of instance(), through templates. References met on the way are
 * queued in the Scope of the file that wrote them, and resolve() fills them in when that file's
 * tree stands. Trees stay detached until the load functions add them, so a refused file adds no
 * objects to the scene.
 */
#include "engine/scene_io/scene_loader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/render/image_file.h"
#include "engine/scene_io/field_reader.h"
#include "engine/scene_io/quoted_input.h"
#include "engine/scene_io/scene_census.h"
#include "engine/scene_io/scene_error.h"
#include "engine/scene_io/scene_templates.h"

namespace zep {

using nlohmann::json;

namespace {

// The objects one file's references are looked up in, and the references it wrote.
struct Scope {
  // Used in messages, and together with a JSON path to say where a template was used.
  std::string file;
  std::vector<std::pair<std::string, SceneObject*>> roots;  // by the name the file knows
  std::vector<PendingReference> pending;
  // One path is shared by the whole walk of this file. Each step into a key or index is a Scoped
  // guard, so the path is right again after returns and exceptions alike.
  JsonPath path;
};

// Keys outside these lists are refused, so a new key read in entry() must be added here as well.
constexpr std::string_view kObjectKeys[] = {"name",  "tag",   "layer",      "active",  "position",
                                            "euler", "scale", "components", "children"};
constexpr std::string_view kInstanceKeys[] = {"template"};
constexpr std::string_view kInstanceOnlyKeys[] = {"overrides"};

bool among(std::string_view key, std::initializer_list<std::span<const std::string_view>> sets) {
  for (auto set : sets)
    if (std::find(set.begin(), set.end(), key) != set.end()) return true;
  return false;
}

// Builds one scene or one template per instance. stack_ is carried through nested templates, while
// each document gets a Scope of its own.
class TreeBuilder {
 public:
  TreeBuilder(World& app) : app_(app), templates_(app.system<SceneTemplates>()) {}

  std::vector<std::shared_ptr<SceneObject>> scene(const json& doc, const std::string& file) {
    // Must come before anything is built: entry() has no depth check of its own and relies on this
    // one to bound its recursion.
    SceneCensus(templates_, templates_.limits()).checkScene(doc, file);
    Scope scope;
    scope.file = file;
    FieldReadContext ctx = context(scope);
    if (!doc.is_object())
      refuse(ctx, "a scene is an object {\"objects\": [...]}, got " + describeJson(doc));
    for (const auto& [key, value] : doc.items())
      if (key != "objects") {
        // The key is pushed only so that the error's path ends at the unknown key.
        JsonPath::Scoped at(scope.path, key);
        refuse(ctx, "unknown key '" + quotedInput(key) + "' (a scene has \"objects\")");
      }
    if (!doc.contains("objects")) refuse(ctx, "a scene needs an \"objects\" array");
    const json& objects = doc["objects"];
    JsonPath::Scoped at(scope.path, "objects");
    if (!objects.is_array())
      refuse(ctx, "expected an array of objects, got " + describeJson(objects));
    std::vector<std::shared_ptr<SceneObject>> roots;
    roots.reserve(objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
      JsonPath::Scoped item(scope.path, i);
      // A root gets no default name, so a plain entry without "name" is refused.
      roots.push_back(entry(objects[i], scope, {}));
    }
    // Roots are listed after all of them are built, so a reference in the first entry may point
    // into the last. The names come from the built objects, so an unnamed instance is known by the
    // name its template gave it.
    for (const auto& r : roots) scope.roots.emplace_back(r->name(), r.get());
    resolve(scope);
    return roots;
  }

  // A template's tree with its own references resolved. `user` says where it is used.
  std::shared_ptr<SceneObject> instance(std::string_view name, const std::string& user) {
    // If A uses B and B uses A, the stack holds A and B when A is asked for again, and the message
    // reads "A -> B -> A". The plain exception has no file or path; entry() adds them.
    if (std::find(stack_.begin(), stack_.end(), name) != stack_.end()) {
      std::string cycle;
      for (const auto& n : stack_) cycle += quotedInput(n) + " -> ";
      throw std::runtime_error("templates are instantiated in a cycle: " + cycle +
                               quotedInput(name));
    }
    const SceneTemplates::Document* doc = templates_.find(name);
    if (!doc) throw std::out_of_range("unknown template '" + quotedInput(name) + "'");
    stack_.emplace_back(name);
    try {
      // The template gets its own Scope, so its references see only its own root and cannot reach
      // into the scene that uses it.
      Scope scope;
      scope.file = doc->file;
      auto root = entry(doc->root, scope, name);
      scope.roots.emplace_back(root->name(), root.get());
      // Resolved before returning, because the caller may then rename the root: paths inside the
      // template use the name from its own file.
      resolve(scope);
      stack_.pop_back();
      return root;
    } catch (const SceneError& e) {
      // The name comes off the stack on this way out too; otherwise a later use through the same
      // builder would look like a cycle.
      stack_.pop_back();
      if (user.empty()) throw;
      throw e.within("template '" + quotedInput(name) + "' used at " + user);
    }
  }

 private:
  // The context holds references into the scope, not copies. Contexts made from one scope
  // therefore share its path and queue, and none may outlive it.
  FieldReadContext context(Scope& scope) {
    return FieldReadContext{app_, scope.file, scope.path, scope.pending};
  }

  template <class T>
  T readAs(const json& v, Scope& scope) {
    // The value lives only in this call, so T must not be a reference type: the queue would keep
    // the address of a variable that is gone by the time resolve() runs.
    T value{};
    FieldReadContext ctx = context(scope);
    readFieldValue(v, &value, fieldTypeOf<T>(), ctx);
    return value;
  }

  // An object entry (plain or template instance) at scope.path. `defaultName` is used when
  // the entry has no "name" (a template's root is named after the template).
  std::shared_ptr<SceneObject> entry(const json& e, Scope& scope, std::string_view defaultName) {
    FieldReadContext ctx = context(scope);
    if (!e.is_object()) refuse(ctx, "expected an object entry, got " + describeJson(e));
    const bool isInstance = e.contains("template");
    for (const auto& [key, value] : e.items()) {
      // "overrides" is accepted only beside "template". The code further down relies on this when
      // it reads the template name without checking again.
      if (among(key, {kObjectKeys, kInstanceKeys}) ||
          (isInstance && among(key, {kInstanceOnlyKeys})))
        continue;
      JsonPath::Scoped at(scope.path, key);
      refuse(ctx, key == "overrides"
                      ? "\"overrides\" belong to a template instance (an entry with \"template\")"
                      : "unknown key '" + quotedInput(key) + "' of an object");
    }

    std::shared_ptr<SceneObject> object;
    if (isInstance) {
      JsonPath::Scoped at(scope.path, "template");
      const json& t = e["template"];
      if (!t.is_string()) refuse(ctx, "expected a template name, got " + describeJson(t));
      try {
        // The second argument says where the template is used, for example "scenes/level_1.json
        // /objects/3/template".
        object = instance(t.get_ref<const std::string&>(), scope.file + " " + scope.path.text());
      } catch (const SceneError&) {
        // A SceneError already names its own file and path, so it passes unchanged. Other
        // exceptions, such as an unknown template or a cycle, are refused below at this entry's
        // "template" key.
        throw;
      } catch (const std::exception& problem) {
        refuse(ctx, problem.what());
      }
    }

    if (auto it = e.find("name"); it != e.end()) {
      JsonPath::Scoped at(scope.path, "name");
      std::string name = readAs<std::string>(*it, scope);
      if (name.empty()) refuse(ctx, "an object name cannot be empty");
      // findObject() splits paths at '/', so an object with a slash in its name could not be found
      // by it.
      if (name.find('/') != std::string::npos)
        refuse(ctx, "an object name cannot contain '/' (paths use it)");
      // An instance already has its object from the template and is only renamed; a plain entry is
      // created here, since creation needs the name.
      if (object)
        object->setName(std::move(name));
      else
        object = SceneObject::createDetached(app_, std::move(name));
    } else if (!object) {
      // Only a template's root arrives with a default name. An instance without "name" skips this
      // branch and keeps the template's name.
      if (defaultName.empty()) refuse(ctx, "an object needs a \"name\"");
      object = SceneObject::createDetached(app_, std::string(defaultName));
    }

    if (auto it = e.find("tag"); it != e.end()) {
      JsonPath::Scoped at(scope.path, "tag");
      object->setTag(readAs<std::string>(*it, scope));
    }
    if (auto it = e.find("layer"); it != e.end()) {
      JsonPath::Scoped at(scope.path, "layer");
      const int layer = readAs<int>(*it, scope);
      // Both ends are allowed: 0 and 31 pass, -1 and 32 are refused before the object is touched.
      if (layer < 0 || layer > 31) refuse(ctx, "a layer is 0..31, got " + std::to_string(layer));
      object->setLayer(layer);
    }
    if (auto it = e.find("active"); it != e.end()) {
      JsonPath::Scoped at(scope.path, "active");
      object->setActive(readAs<bool>(*it, scope));
    }
    Transform& t = object->transform();
    if (auto it = e.find("position"); it != e.end()) {
      JsonPath::Scoped at(scope.path, "position");
      t.setLocalPosition(readAs<glm::vec3>(*it, scope));
    }
    if (auto it = e.find("euler"); it != e.end()) {
      JsonPath::Scoped at(scope.path, "euler");
      t.setLocalEulerAngles(readAs<glm::vec3>(*it, scope));
    }
    if (auto it = e.find("scale"); it != e.end()) {
      JsonPath::Scoped at(scope.path, "scale");
      const glm::vec3 scale = readAs<glm::vec3>(*it, scope);
      for (int i = 0; i < 3; ++i) {
        if (scale[i] == 0) refuse(ctx, "a scale of 0 flattens the object to nothing");
        // The size is compared without its sign, so a mirroring scale such as -2 is accepted. One
        // bad axis is enough to refuse the entry.
        if (std::abs(scale[i]) > kLargestSceneSize)
          refuse(ctx,
                 "a scale beyond " + describeNumber(kLargestSceneSize) + " is not a real object");
      }
      t.setLocalScale(scale);
    }

    if (auto it = e.find("components"); it != e.end()) {
      JsonPath::Scoped at(scope.path, "components");
      if (!it->is_array()) refuse(ctx, "expected an array of components, got " + describeJson(*it));
      for (size_t i = 0; i < it->size(); ++i) {
        JsonPath::Scoped item(scope.path, i);
        // For an instance these components are added to the ones its template brought; changing an
        // existing one is the job of "overrides".
        component((*it)[i], *object, scope);
      }
    }
    if (auto it = e.find("children"); it != e.end()) {
      JsonPath::Scoped at(scope.path, "children");
      if (!it->is_array()) refuse(ctx, "expected an array of objects, got " + describeJson(*it));
      for (size_t i = 0; i < it->size(); ++i) {
        JsonPath::Scoped item(scope.path, i);
        // The child's whole subtree is built before it is attached. Its references go into the
        // same scope, so they can point anywhere in this file's tree.
        entry((*it)[i], scope, {})->setParent(object.get(), false);
      }
    }
    if (auto it = e.find("overrides"); it != e.end()) {
      JsonPath::Scoped at(scope.path, "overrides");
      // Applied last, so an override can also reach the components and children this entry has
      // just added.
      overrides(*it, *object, e["template"].get_ref<const std::string&>(), scope);
    }
    return object;
  }

  void component(const json& c, SceneObject& object, Scope& scope) {
    FieldReadContext ctx = context(scope);
    if (!c.is_object())
      refuse(ctx, "expected a component {\"type\", \"fields\"}, got " + describeJson(c));
    for (const auto& [key, value] : c.items())
      if (key != "type" && key != "enabled" && key != "fields") {
        JsonPath::Scoped at(scope.path, key);
        refuse(ctx, "unknown key '" + quotedInput(key) +
                        "' of a component (it has \"type\", \"enabled\", \"fields\")");
      }
    const auto typeIt = c.find("type");
    if (typeIt == c.end()) refuse(ctx, "a component needs a \"type\"");
    const ComponentType* type = nullptr;
    {
      JsonPath::Scoped at(scope.path, "type");
      if (!typeIt->is_string())
        refuse(ctx, "expected a component type name, got " + describeJson(*typeIt));
      // The registry supplies both the factory and the field list, so a type has to be registered
      // before a file that uses it is loaded.
      type = ComponentRegistry::find(typeIt->get_ref<const std::string&>());
      if (!type)
        refuse(ctx, "unknown component type '" + quotedInput(typeIt->get<std::string>()) + "'");
      if (!type->create)
        refuse(ctx, "the component type '" + type->name + "' cannot be created from a file");
    }
    // Queued references keep addresses inside this component. It stays where it is on the heap
    // while the pointer to it is moved, so those addresses still hold in resolve().
    std::shared_ptr<Component> made = type->create();
    if (auto it = c.find("enabled"); it != c.end()) {
      JsonPath::Scoped at(scope.path, "enabled");
      made->setEnabled(readAs<bool>(*it, scope));
    }
    if (auto it = c.find("fields"); it != c.end()) fields(*it, *made, scope);
    // Attached after "enabled" and the fields are set, so the object receives a component that
    // already has its values from the file, apart from references still waiting in the queue.
    object.attachComponent(std::move(made));
  }

  void fields(const json& values, Component& c, Scope& scope) {
    JsonPath::Scoped at(scope.path, "fields");
    FieldReadContext ctx = context(scope);
    if (!values.is_object())
      refuse(ctx, "expected an object of field values, got " + describeJson(values));
    // Serves new components and overrides alike. Fields the file leaves out are not touched: they
    // keep the type's defaults or the template's values.
    readFields(values, c.type().self(c), c.type().fields, c.type().name, ctx);
  }

  void overrides(const json& list, SceneObject& root, const std::string& templateName,
                 Scope& scope) {
    FieldReadContext ctx = context(scope);
    if (!list.is_array()) refuse(ctx, "expected an array of overrides, got " + describeJson(list));
    // Each (object, component) is overridden once, so no value is written twice.
    std::vector<std::pair<std::string, std::string>> seen;
    for (size_t i = 0; i < list.size(); ++i) {
      JsonPath::Scoped item(scope.path, i);
      const json& o = list[i];
      if (!o.is_object())
        refuse(ctx, "expected an override {\"object\", \"component\", \"fields\"}, got " +
                        describeJson(o));
      for (const auto& [key, value] : o.items())
        if (key != "object" && key != "component" && key != "enabled" && key != "fields" &&
            key != "active") {
          JsonPath::Scoped at(scope.path, key);
          refuse(ctx, "unknown key '" + quotedInput(key) +
                          "' of an override (it has \"object\", \"component\", \"enabled\", "
                          "\"fields\", \"active\")");
        }
      // Without "object", or with an empty one, the override applies to the instance's root.
      SceneObject* target = &root;
      std::string objectPath;
      if (auto it = o.find("object"); it != o.end()) {
        JsonPath::Scoped at(scope.path, "object");
        objectPath = readAs<std::string>(*it, scope);
        // The path starts below the root and leaves out its name: "Gate/Lever" here, where a
        // reference would say "Root/Gate/Lever".
        if (!objectPath.empty()) target = root.findChild(objectPath);
        if (!target)
          refuse(ctx, "template '" + quotedInput(templateName) + "' has no object '" +
                          quotedInput(objectPath) + "'");
      }
      if (auto it = o.find("active"); it != o.end()) {
        JsonPath::Scoped at(scope.path, "active");
        target->setActive(readAs<bool>(*it, scope));
      }
      const auto compIt = o.find("component");
      // An override without a component can only switch the object on or off, so fields or
      // "enabled" without one are refused instead of being dropped.
      if (compIt == o.end()) {
        if (o.contains("fields") || o.contains("enabled"))
          refuse(ctx, "\"fields\" and \"enabled\" need a \"component\" to apply to");
        continue;
      }
      Component* c = nullptr;
      {
        JsonPath::Scoped at(scope.path, "component");
        if (!compIt->is_string())
          refuse(ctx, "expected a component type name, got " + describeJson(*compIt));
        const std::string& typeName = compIt->get_ref<const std::string&>();
        // Looking in the registry first separates a misspelt type name from a real type that this
        // object does not have.
        if (!ComponentRegistry::find(typeName))
          refuse(ctx, "unknown component type '" + quotedInput(typeName) + "'");
        c = target->getComponent(typeName);
        if (!c)
          refuse(ctx, "object '" + quotedInput(objectPath.empty() ? target->name() : objectPath) +
                          "' of template '" + quotedInput(templateName) + "' has no component '" +
                          quotedInput(typeName) + "'");
        // Pairs are compared by the path as written. A missing "object" and an empty one both
        // leave objectPath empty, so they count as the same target.
        for (const auto& [p, t] : seen)
          if (p == objectPath && t == typeName)
            refuse(ctx, "this object and component are already overridden above");
        seen.emplace_back(objectPath, typeName);
      }
      if (auto it = o.find("enabled"); it != o.end()) {
        JsonPath::Scoped at(scope.path, "enabled");
        c->setEnabled(readAs<bool>(*it, scope));
      }
      // References in these fields are queued in the scope of the file that holds the override, so
      // they are looked up among its objects and not the template's. They are resolved after the
      // template's own and replace them.
      if (auto it = o.find("fields"); it != o.end()) fields(*it, *c, scope);
    }
  }

  // --- references ---

  SceneObject* findObject(const Scope& scope, std::string_view path, std::string& why) {
    // "Door/Hinge/Pin" splits into the root name "Door" and the rest "Hinge/Pin". Without a slash
    // the whole path is the root name and the rest is empty.
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    bool rootFound = false;
    // Several roots may share a name. Each is tried in file order, and the first one that contains
    // the rest of the path wins.
    for (const auto& [name, root] : scope.roots) {
      if (name != first) continue;
      rootFound = true;
      if (rest.empty()) return root;
      if (SceneObject* o = root->findChild(rest)) return o;
    }
    if (!rootFound) {
      why = "no object '" + quotedInput(path) + "': there is no root object '" +
            quotedInput(first) + "'";
      return nullptr;
    }
    // Name the first missing step, which is what the designer has to fix.
    std::string_view walked = first;
    // The walk below only serves the message. It follows the first root of that name, and there is
    // one, because the case of no root has already returned.
    const SceneObject* at = nullptr;
    for (const auto& [name, root] : scope.roots)
      if (name == first) {
        at = root;
        break;
      }
    std::string_view remaining = rest;
    while (!remaining.empty()) {
      const size_t s = remaining.find('/');
      const std::string_view step = remaining.substr(0, s);
      const SceneObject* next = at->findChild(step);
      if (!next) {
        why = "no object '" + quotedInput(path) + "': '" + quotedInput(walked) +
              "' has no child '" + quotedInput(step) + "'";
        return nullptr;
      }
      at = next;
      // step is a view into path, so the distance between their pointers gives the length walked.
      // In "A/B/C", after step B that length is 3 and walked becomes "A/B".
      walked = path.substr(0, static_cast<size_t>(step.data() + step.size() - path.data()));
      remaining = s == std::string_view::npos ? std::string_view() : remaining.substr(s + 1);
    }
    // Reached when the steps were found one by one although the lookup as a whole failed, so there
    // is no missing step to name.
    why = "no object '" + quotedInput(path) + "'";
    return nullptr;
  }

  // Needs the scope's roots filled in and their trees finished. It stops at the first reference
  // that cannot be resolved.
  void resolve(Scope& scope) {
    for (const PendingReference& p : scope.pending) {
      auto fail = [&](std::string reason) {
        // The path stored with the reference is used, since scope.path has long moved on from the
        // place where the reference was read.
        throw SceneError(scope.file, p.jsonPath, std::move(reason));
      };
      std::string why;
      SceneObject* o = findObject(scope, p.objectPath, why);
      if (!o) fail(why);
      if (p.type->kind == FieldKind::ObjectRef) {
        static_cast<Ref<SceneObject>*>(p.address)->reset(o);
        continue;
      }
      const ComponentType& target = p.type->targetType();
      if (!p.componentType.empty()) {
        Component* c = o->getComponent(p.componentType);
        if (!c)
          fail("object '" + quotedInput(p.objectPath) + "' has no component '" +
               quotedInput(p.componentType) + "'");
        // setComponent() also does the type check: it returns false when the component is not of a
        // type the field can hold.
        if (!p.type->setComponent(p.address, c))
          fail("the field holds a " + target.name + ", and '" + quotedInput(p.componentType) +
               "' is not one");
        continue;
      }
      // The first component of exactly the field's type, else the first one it accepts.
      bool done = false;
      for (const auto& c : o->components())
        if (&c->type() == &target) {
          done = p.type->setComponent(p.address, c.get());
          // Stops at the first exact match, the same component for which the writer leaves out the
          // type name.
          break;
        }
      // Runs only if no exact match was set, for instance when the field's type is a base class
      // and the object has a derived component. Components are offered in order until one is
      // accepted.
      for (size_t i = 0; !done && i < o->components().size(); ++i)
        done = p.type->setComponent(p.address, o->components()[i].get());
      if (!done)
        fail("object '" + quotedInput(p.objectPath) + "' has no " + target.name + " component");
    }
    scope.pending.clear();
  }

  World& app_;
  SceneTemplates& templates_;
  std::vector<std::string> stack_;  // templates being built, outermost first
};

}  // namespace

// Returns detached roots that the caller owns. Dropping them discards the load, as the World's
// scene has not been given them.
std::vector<std::shared_ptr<SceneObject>> buildScene(World& app, const json& doc,
                                                     const std::string& file) {
  TreeBuilder builder(app);
  return builder.scene(doc, file);
}

void loadSceneText(World& app, std::string_view text, const std::string& file) {
  const json doc = parseSceneJson(text, file);
  // buildScene() finishes the whole file before the loop starts, so an error in the last entry
  // means that none of the earlier ones is added.
  for (auto& root : buildScene(app, doc, file)) app.addToScene(std::move(root));
}

void loadSceneFile(World& app, const std::string& path) {
  const json doc = readSceneJsonFile(path);
  // The path doubles as the file name shown in error messages.
  for (auto& root : buildScene(app, doc, path)) app.addToScene(std::move(root));
}

std::shared_ptr<SceneObject> buildTemplate(World& app, std::string_view name) {
  TreeBuilder builder(app);
  try {
    // Limits are checked first, as for scenes. An unknown name passes this count without complaint
    // and is refused by instance().
    SceneCensus(app.system<SceneTemplates>(), app.system<SceneTemplates>().limits())
        .checkTemplate(name);
    // The empty user marks the outermost template, so errors in it are not given a "used at"
    // place.
    return builder.instance(name, {});
  } catch (const SceneError&) {
    throw;
  } catch (const std::exception& e) {
    // Turns the remaining exceptions, such as the one for an unknown template, into SceneError, so
    // callers have one type to catch. With no document to point into, the template's name stands
    // in for the file.
    throw SceneError("<template " + std::string(name) + ">", "", e.what());
  }
}

SceneObject& instantiateTemplate(World& app, std::string_view name, SceneObject* parent) {
  // The tree is complete and its references are resolved before it is added, so a failed build
  // leaves the parent as it was.
  return app.addToScene(buildTemplate(app, name), parent);
}

int registerContentScenes(World& app, const std::string& contentDir) {
  namespace fs = std::filesystem;
  // Scenes look their templates up by name, so the directory has to be set before any of the
  // scenes registered below is loaded.
  app.system<SceneTemplates>().setDirectory(contentDir + "/prefabs");
  useContentTextures(app, contentDir);
  std::vector<fs::path> files;
  std::error_code ec;
  // The error code keeps a missing scenes folder from throwing: the range is then empty and the
  // function returns 0.
  for (const auto& f : fs::directory_iterator(contentDir + "/scenes", ec))
    if (f.is_regular_file() && f.path().extension() == ".json") files.push_back(f.path());
  // Directory order is not specified, so sorting makes the registration order the same for the
  // same set of files.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    std::string path = f.string();
    // The lambda runs long after this loop and so holds its own copy of the path. The file is read
    // each time the scene is loaded, not here; "level_1.json" is registered as "level_1".
    app.registerScene(f.stem().string(), [path](World& a) { loadSceneFile(a, path); });
  }
  return static_cast<int>(files.size());
}

}  // namespace zep
