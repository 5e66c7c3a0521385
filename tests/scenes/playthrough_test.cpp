// One sitting through the runner: from the level map into level 1, on to levels 2 and 3 by
// the next-level button, and back to the map, which then shows what was won.
#include <gtest/gtest.h>

#include "scenes/content_scene.h"

namespace {

// Drives three levels in one run from a script of frame numbers and screen points, then checks the
// final report. Each hold must end before the tap that follows it: level 1's gas starts in frame
// 20 and lasts 1060 frames, so it is released by 1080, ahead of the tap in 1100. Progress is
// checked twice, in the saved prefs and in the pictures the map chose from them.
TEST(Playthrough, MapThroughThreeLevelsAndBackShowsTheProgress) {
  zep::RunOptions o;
  o.scene = "main_menu";
  // The last tap falls in frame 2950, so this length leaves frames 2950 to 2959 for the map to
  // load and refresh its buttons.
  o.frames = 2960;
  const auto r =
      scenes_test::runScript(o,
                             "5 tap @Page1/Level1\n"
                             "# level 1: down the road into the goal\n"
                             "20 hold 0 1190 115 1060\n"
                             "1100 tap @Level/Results/Next\n"
                             "# the interstitial asked for on the first attempt: its close box\n"
                             "1106 tap 1212 652\n"
                             "# level 2: into the bay on the gas, then held on the brake\n"
                             "1120 hold 0 1190 115 240\n"
                             "1360 hold 1 955 90 400\n"
                             "1800 tap @Level/Results/Next\n"
                             "1806 tap 1212 652\n"
                             "# level 3: the loads to the zone\n"
                             "1820 hold 0 1190 115 900\n"
                             "2950 tap @Level/Results/Menu\n");
  ASSERT_EQ(r.code, 0) << r.errors;
  EXPECT_EQ(r.report["scenesLoaded"],
            nlohmann::json::array({"main_menu", "loading", "level_1", "loading", "level_2",
                                   "loading", "level_3", "main_menu"}));
  for (const char* key : {"level1star", "level2star", "level3star"})
    EXPECT_EQ(r.report["prefs"][key], "3") << key;
  for (const char* key : {"level2", "level3", "level4"})
    EXPECT_EQ(r.report["prefs"][key], "unlocked") << key;
  EXPECT_EQ(r.report["prefs"]["carpmak"], 1);
  // Level 4 is unlocked but unplayed, so its button has the open picture while its stars keep the
  // bare "Stars_" name.
  for (int n = 1; n <= 4; ++n) {
    const std::string button = "Page1/Level" + std::to_string(n);
    EXPECT_EQ(r.field(button, "UiImage", "texture"), "BotonLevel" + std::to_string(n));
    EXPECT_EQ(r.field(button + "/Stars", "UiImage", "texture"), n < 4 ? "Stars_3" : "Stars_");
  }
  EXPECT_EQ(r.field("Page1/Level5", "UiImage", "texture"), "BotonLevelCandado");
  EXPECT_EQ(r.report["log"], nlohmann::json::array());
}

}  // namespace
