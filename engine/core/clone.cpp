/*
 * Clones an object tree in two passes: copyTree duplicates objects and components and records each
 * original with its copy, then remap walks the copies' registered fields and redirects references
 * through that record. The second pass waits for the whole tree because a reference may point to
 * an object copied later.
 */
#include "engine/core/clone.h"

#include <unordered_map>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace zep {

namespace {

struct CloneMap {
  std::unordered_map<const SceneObject*, SceneObject*> objects;
  std::unordered_map<const Component*, Component*> components;
};

std::shared_ptr<SceneObject> copyTree(World& world, const SceneObject& from, CloneMap& map) {
  auto to = SceneObject::createDetached(world, from.name());
  to->setTag(from.tag());
  to->setLayer(from.layer());
  to->setActive(from.activeSelf());
  to->transform().setLocalPosition(from.transform().localPosition());
  to->transform().setLocalRotation(from.transform().localRotation());
  to->transform().setLocalScale(from.transform().localScale());
  map.objects[&from] = to.get();
  for (const auto& c : from.components()) {
    // clone is null for a type that cannot be copy-constructed; such a component is left out, and
    // references to it keep pointing at the original.
    if (!c->type().clone) continue;
    // Of Component's own state only enabled_ carries over, so the copy counts as neither awoken
    // nor started.
    std::shared_ptr<Component> copy = c->type().clone(*c);
    map.components[c.get()] = copy.get();
    to->attachComponent(std::move(copy));
  }
  for (const auto& child : from.children()) {
    auto childCopy = copyTree(world, *child, map);
    childCopy->setParent(to.get(), false);
  }
  return to;
}

// Records, optionals and arrays are followed down to the references inside them. One that is not
// in the map is left untouched.
void remap(void* address, const FieldType& type, const CloneMap& map) {
  switch (type.kind) {
    case FieldKind::ObjectRef: {
      auto* ref = static_cast<Ref<SceneObject>*>(address);
      auto it = map.objects.find(ref->tryGet());
      if (it != map.objects.end()) ref->reset(it->second);
      break;
    }
    case FieldKind::ComponentRef: {
      auto it = map.components.find(type.getComponent(address));
      if (it != map.components.end()) type.setComponent(address, it->second);
      break;
    }
    case FieldKind::Record:
      for (const FieldDesc& f : type.recordFields()) remap(f.in(address), *f.type, map);
      break;
    case FieldKind::Optional:
      if (void* v = type.value(address)) remap(v, type.element(), map);
      break;
    case FieldKind::Array: {
      const size_t n = type.size(address);
      for (size_t i = 0; i < n; ++i) remap(type.at(address, i), type.element(), map);
      break;
    }
    default: break;
  }
}

}  // namespace

std::shared_ptr<SceneObject> cloneTree(World& world, const SceneObject& original) {
  CloneMap map;
  auto root = copyTree(world, original, map);
  for (const auto& [from, to] : map.components) {
    // Field offsets count from the concrete type's address, which may differ from the Component
    // pointer.
    void* self = to->type().self(*to);
    for (const FieldDesc& f : to->type().fields) remap(f.in(self), *f.type, map);
  }
  return root;
}

}  // namespace zep
