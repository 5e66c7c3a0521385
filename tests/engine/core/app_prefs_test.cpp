// Progress written in one app run is there in the next one on the same file.
#include <gtest/gtest.h>

#include "support/harness.h"
#include "support/scratch_dir.h"

namespace {

TEST(AppPrefs, SurviveANewAppOnTheSameFile) {
  const zep::test::ScratchDir dir("zepholt_app_prefs");
  zep::AppConfig config;
  config.prefsPath = (dir / "prefs.sqlite").string();
  {
    zep::App app(config);
    app.prefs().setString("level2", "unlocked");
    app.prefs().setInt("carpmak", 3);
  }
  zep::App again(config);
  EXPECT_EQ(again.prefs().getString("level2"), "unlocked");
  EXPECT_EQ(again.prefs().getInt("carpmak", 1), 3);
  EXPECT_EQ(again.prefs().getInt("carxx", 1), 1);
}

}  // namespace
