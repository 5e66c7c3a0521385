// The scenery the level writer places from the scenery kit is for the eye only: in every
// level, hand-written or generated, the road's paint, the roadside, the horizon and the
// task's paint (bay, goal arch or zone) hold renderers and no collider, so no scenery can
// stop the truck, catch a load or change a task.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "scenes/content_scene.h"

namespace {

TEST(LevelScenery, IsDrawnAndHasNoColliders) {
  for (int n = 1; n <= 21; ++n) {
    const std::string level = "level_" + std::to_string(n);
    SCOPED_TRACE(level);
    scenes_test::ContentHarness m(level);
    const zep::SceneObject* scenery = m.app().findPath("Scenery");
    ASSERT_NE(scenery, nullptr) << "no scenery";
    int taskPaint = 0;
    for (const char* path : {"Scenery", "BayPaint", "GoalArch", "ZonePaint"}) {
      const zep::SceneObject* o = m.app().findPath(path);
      if (!o) continue;
      taskPaint += std::string_view(path) != "Scenery";
      std::vector<zep::Collider*> colliders;
      o->getComponentsInChildren(colliders, true);
      EXPECT_TRUE(colliders.empty())
          << path << " has " << colliders.size() << " colliders, the first on "
          << colliders.front()->object().name();
      std::vector<zep::MeshRenderer*> renderers;
      o->getComponentsInChildren(renderers, true);
      EXPECT_GT(renderers.size(), std::string_view(path) == "Scenery" ? 50u : 3u) << path;
    }
    EXPECT_EQ(taskPaint, 1) << "the task's paint: a bay, a goal arch or a zone";
  }
}

}  // namespace
