// Two Apps in one process, played frame by frame side by side, end exactly where each ends
// alone: nothing they use per step (the wheel solver's work buffer, the routine-frame pool)
// is shared between them.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/core/scene_object.h"
#include "scenes/content_scene.h"

namespace {

std::uint64_t poseHash(const zep::App& app) {
  std::uint64_t h = 14695981039346656037ull;
  auto add = [&](const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  };
  auto walk = [&](auto& self, const zep::SceneObject& o) -> void {
    const glm::vec3 p = o.transform().position();
    const glm::quat q = o.transform().rotation();
    add(&p, sizeof p);
    add(&q, sizeof q);
    for (const auto& child : o.children()) self(self, *child);
  };
  for (const auto& root : app.roots()) walk(walk, *root);
  return h;
}

// A scene played with one control held down from the first frame.
struct HeldRun {
  std::unique_ptr<scenes_test::ContentHarness> t;
  HeldRun(const char* scene, const char* control) {
    t = std::make_unique<scenes_test::ContentHarness>(scene);
    t->h.touchBegin(0, t->image(control).screenRect(t->h.width, t->h.height).center());
  }
  void frame() { t->h.frame(); }
};

constexpr int kFrames = 150;

TEST(TwoApps, PlayedSideBySideTheyEndInTheSamePosesAsEachAlone) {
  std::uint64_t alone[2];
  {
    HeldRun level("level_3", "Controls/Gas");
    for (int i = 0; i < kFrames; ++i) level.frame();
    alone[0] = poseHash(level.t->app());
  }
  {
    HeldRun simple("drive_simple", "Canvas/Controls/Forward");
    for (int i = 0; i < kFrames; ++i) simple.frame();
    alone[1] = poseHash(simple.t->app());
  }
  HeldRun level("level_3", "Controls/Gas");
  HeldRun simple("drive_simple", "Canvas/Controls/Forward");
  for (int i = 0; i < kFrames; ++i) {
    level.frame();
    simple.frame();
  }
  EXPECT_EQ(poseHash(level.t->app()), alone[0]);
  EXPECT_EQ(poseHash(simple.t->app()), alone[1]);
  EXPECT_GT(level.t->h.object("Truck").transform().position().z, 0.5f) << "the truck drove";
}

}  // namespace
