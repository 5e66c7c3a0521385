// A program made of the core and the modules it links, nothing above: the core's whole
// archive must link without the App or any module built on the core, and a world made of
// it alone must run a scene.
#include <cstdio>

#include "engine/core/world.h"

namespace {
struct Alone : zep::World {
  Alone() : World(zep::WorldSettings{}) {}
  void endFrame() { finishFrame(); }
};
}  // namespace

int main() {
  Alone world;
  zep::SceneObject& o = world.createObject("Only");
  world.createObject("Child", &o);
  world.destroy(o);
  world.endFrame();
  if (!world.roots().empty() || world.findService<int>() != nullptr) {
    std::puts("core_alone: the world kept what it should have let go");
    return 1;
  }
  std::puts("core_alone: the core links and runs without anything above it");
  return 0;
}
