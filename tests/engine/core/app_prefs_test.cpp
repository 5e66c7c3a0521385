// Progress written in one app run is there in the next one on the same file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "support/harness.h"

namespace {

TEST(AppPrefs, SurviveANewAppOnTheSameFile) {
  // A folder of its own: test programs of other checkouts may run at the same time.
  std::string tmpl =
      (std::filesystem::path(testing::TempDir()) / "zepholt_app_prefs-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const std::filesystem::path dir = tmpl;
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
  std::filesystem::remove_all(dir);
}

}  // namespace
