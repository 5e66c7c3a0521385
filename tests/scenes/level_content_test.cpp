// The level flow's scene files as shipped: each loads, and every picture they or their
// components ask for by name exists in content/textures (a misspelt name would otherwise
// just show nothing).
#include <gtest/gtest.h>

#include <set>

#include "engine/render/image_file.h"
#include "game/levelflow/game_manager.h"
#include "scenes/content_scene.h"

namespace {

TEST(LevelContent, ScenesLoadAndFindEveryPictureTheyName) {
  for (const char* scene : {"main_menu", "loading", "level_1", "level_2", "level_3", "level_4"}) {
    SCOPED_TRACE(scene);
    scenes_test::ContentHarness m("runner_fixture");
    std::set<std::string> missing;
    m.app().textures().setLoader([&missing](std::string_view name) {
      auto image = zep::loadImageFile(std::string(ZEPHOLT_CONTENT_DIR) + "/textures/" +
                                      std::string(name) + ".png");
      if (!image) missing.emplace(name);
      return image;
    });
    game::levelflow::GameManager::levelToLoad = "level_1";  // what the loading scene opens
    ASSERT_TRUE(m.app().loadSceneNow(scene)) << m.app().lastSceneError();
    m.h.frame(3);  // buttons and panels pick their pictures as they start
    if (std::string(scene) == "main_menu") {
      m.tap("PageSwitch");
      m.h.frame();
    }
    EXPECT_EQ(missing, std::set<std::string>{});
    EXPECT_EQ(m.app().log().lines(), std::vector<std::string>{});  // no empty references
  }
}

}  // namespace
