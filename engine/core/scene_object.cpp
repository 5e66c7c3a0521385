/*
 * Edits the object tree and tells the world's lifecycle about changes that affect objects in a
 * scene. A parent's child list, or the world's root list at the top, shares ownership of each
 * object, while the link to the parent is a plain pointer. Links and flags are updated before the
 * lifecycle is called, so it sees the finished state.
 */
#include "engine/core/scene_object.h"

#include <algorithm>

#include "engine/core/world.h"

namespace zep {

SceneObject::SceneObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

std::shared_ptr<SceneObject> SceneObject::createDetached(World& world, std::string name) {
  return std::make_shared<SceneObject>(world, std::move(name));
}

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  // Under an inactive parent only the flag changes: the object stays off in effect, so nothing is
  // reported.
  const bool parentActive = !parent_ || parent_->activeInHierarchy();
  activeSelf_ = active;
  if (!inScene_ || !parentActive) return;
  if (active)
    world_->lifecycle().objectActivated(*this);
  else
    world_->lifecycle().objectDeactivated(*this);
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Read before relinking, since world pose and effective activity are computed through the
  // current parents.
  glm::vec3 pos = transform_.position();
  glm::quat rot = transform_.rotation();
  const bool wasActive = activeInHierarchy();
  // Keeps the object alive between lists; the one it leaves may hold the last reference.
  std::shared_ptr<SceneObject> self = std::static_pointer_cast<SceneObject>(shared_from_this());
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
  } else if (inScene_) {
    auto& roots = world_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), self), roots.end());
  }
  parent_ = parent;
  if (parent_)
    parent_->children_.push_back(self);
  else if (inScene_)
    world_->roots_.push_back(self);
  if (keepWorldPose) {
    transform_.setPosition(pos);
    transform_.setRotation(rot);
  }
  if (!inScene_ && parent_ && parent_->inScene_) {
    // A detached tree hung under a live object enters the scene.
    World::setInScene(*this, true);
    world_->lifecycle().enterScene(*this);
  } else if (inScene_) {
    // Activity can flip while the object's own flag stays the same, as when it moves under an
    // inactive parent.
    const bool nowActive = activeInHierarchy();
    if (wasActive && !nowActive) world_->lifecycle().objectDeactivated(*this);
    if (!wasActive && nowActive) world_->lifecycle().objectActivated(*this);
  }
}

// An empty path gives this object. "Controls/Gas" matches Controls, then Gas among its children;
// the first child of a name is taken, without trying later namesakes.
SceneObject* SceneObject::findChild(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const auto& c : current->children_)
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(current);
}

std::string SceneObject::path() const {
  std::string p = name_;
  for (const SceneObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

Component& SceneObject::addComponent(const ComponentType& type) {
  std::shared_ptr<Component> c = type.create();
  Component& ref = *c;
  attachComponent(std::move(c));
  return ref;
}

void SceneObject::attachComponent(std::shared_ptr<Component> component) {
  // Set before the lifecycle call, which may need the owner. The list gets a copy, so the
  // parameter still holds the component during that call.
  component->object_ = this;
  components_.push_back(component);
  if (inScene_) world_->lifecycle().componentAdded(*component);
}

// Takes the first equal type name; the template form also accepts derived types.
Component* SceneObject::getComponent(std::string_view typeName) const {
  for (const auto& c : components_)
    if (c->type().name == typeName) return c.get();
  return nullptr;
}

}  // namespace zep
