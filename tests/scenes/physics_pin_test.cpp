// Pins the simulation: a loaded cargo level driven by the same touches must end in the same
// poses, bit for bit, as when this value was taken. A change to the physics, the vehicle
// package, the truck or the level that moves anything changes the hash; when the change is
// meant, take the new value from the failure message.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "scenes/content_scene.h"

namespace {

// FNV-1a over the raw bits of every object's world position and rotation, depth first.
struct PoseHash {
  std::uint64_t value = 14695981039346656037ull;
  void add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
  }
  void add(const zep::SceneObject& o) {
    const glm::vec3 p = o.transform().position();
    const glm::quat q = o.transform().rotation();
    add(&p, sizeof p);
    add(&q, sizeof q);
    for (const auto& child : o.children()) add(*child);
  }
};

TEST(PhysicsPin, ADrivenCargoLevelEndsInTheKnownPoses) {
  scenes_test::ContentHarness t("level_3");
  // Gas held for four seconds, then the brake for two.
  const glm::vec2 gas = t.image("Controls/Gas").screenRect(t.h.width, t.h.height).center();
  const glm::vec2 brake = t.image("Controls/Brake").screenRect(t.h.width, t.h.height).center();
  t.h.touchBegin(0, gas);
  t.h.seconds(4.0f);
  t.h.touchMove(0, brake);
  t.h.seconds(2.0f);
  t.h.touchEnd(0);
  t.h.frame();

  PoseHash hash;
  for (const auto& root : t.app().roots()) hash.add(*root);
  const glm::vec3 truck = t.h.object("Truck").transform().position();
  EXPECT_GT(truck.z, 2.0f) << "the truck should have been driven forward";
  EXPECT_EQ(hash.value, 0xefda96491454e5c7ull) << std::hex << "poses hash 0x" << hash.value;
}

}  // namespace
