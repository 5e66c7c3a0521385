// The autopilot wins every level of the campaign with three stars on the smallest, a middle
// and the widest phone screen: where the controls sit changes nothing it can do.
#include <gtest/gtest.h>

#include "scenes/content_scene.h"
#include "tools/autopilot.h"

namespace scenes_test {
namespace {

struct Screen {
  int width, height;
};

class AutopilotScreens : public testing::TestWithParam<Screen> {};

TEST_P(AutopilotScreens, WinsEveryLevelWithThreeStars) {
  for (int n = 1; n <= 21; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    zep::RunOptions o;
    o.scene = "level_" + std::to_string(n);
    o.screenWidth = GetParam().width;
    o.screenHeight = GetParam().height;
    zep::useAutopilot(o);
    const RunResult r = runScript(o, "");
    ASSERT_EQ(r.code, 0) << r.errors;
    EXPECT_EQ(r.report["prefs"].value("level" + std::to_string(n) + "star", ""), "3")
        << r.field("Level/Results/ResultLabel", "UiText", "text");
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, AutopilotScreens,
                         testing::Values(Screen{800, 480}, Screen{1280, 720}, Screen{2340, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace scenes_test
