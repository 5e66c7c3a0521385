// A scene object: name, tag, layer, active flag, a place in the hierarchy, a transform and
// its components. Objects live in the world's current scene (or, detached, as templates that
// are cloned into it). Destroying is deferred to the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace zep {

class World;

class SceneObject : public Object {
 public:
  // Use World::createObject / SceneObject::createDetached; objects are always shared-owned.
  SceneObject(World& world, std::string name);
  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  // An object outside any scene (a template): no callbacks run until it is cloned or
  // attached with World::addToScene.
  static std::shared_ptr<SceneObject> createDetached(World& world, std::string name);

  // The world this object belongs to (code above the core finds its App with appOf).
  World& world() const { return *world_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void setActive(bool active);
  bool inScene() const { return inScene_; }
  bool destroyed() const { return destroyRequested_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  SceneObject* parent() const { return parent_; }
  const std::vector<std::shared_ptr<SceneObject>>& children() const { return children_; }
  // Re-parents; with keepWorldPose the world position and rotation stay as they were.
  void setParent(SceneObject* parent, bool keepWorldPose = true);
  // A descendant by path of child names ("Controls/Gas"); nullptr when there is none.
  SceneObject* findChild(std::string_view path) const;
  // Path of names from the scene root, "Canvas/Controls/Gas".
  std::string path() const;

  // Adds a component; on an active object in a live scene it wakes and enables at once.
  template <class T>
  T& addComponent() {
    auto c = std::make_shared<T>();
    T& ref = *c;
    attachComponent(std::move(c));
    return ref;
  }
  Component& addComponent(const ComponentType& type);
  void attachComponent(std::shared_ptr<Component> component);

  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  Component* getComponent(std::string_view typeName) const;

  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void getComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  // This object first, then its descendants depth-first in child order.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy() && inScene_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (const auto& child : children_)
      if (auto* t = child->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy() && inScene_) return;
    getComponents<T>(out);
    for (const auto& child : children_) child->getComponentsInChildren<T>(out, includeInactive);
  }
  // This object first, then its parents up to the root.
  template <class T>
  T* getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }

 private:
  friend class World;
  friend class Lifecycle;
  friend class Transform;

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool inScene_ = false;
  bool destroyRequested_ = false;
  SceneObject* parent_ = nullptr;
  std::vector<std::shared_ptr<SceneObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
  Transform transform_;
};

}  // namespace zep
