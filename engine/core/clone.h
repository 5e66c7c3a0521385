// Cloning a subtree of objects with their components (templates, instantiate). References
// held by the cloned components that point inside the original subtree are redirected to
// the matching clones; references to anything outside stay as they were.
#pragma once

#include <memory>

namespace zep {

class World;
class SceneObject;

std::shared_ptr<SceneObject> cloneTree(World& world, const SceneObject& original);

}  // namespace zep
