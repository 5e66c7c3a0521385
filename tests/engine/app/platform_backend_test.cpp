// The headless side of the platform seam: an App starts on it, it shows and plays nothing,
// and asking it for the picture on the screen is a clear "no picture".
#include <gtest/gtest.h>

#include "engine/app/app.h"
#include "support/harness.h"

namespace {

TEST(HeadlessBackend, AnAppStartsOnItAndItHasNoPicture) {
  zep::test::Harness h;
  zep::PlatformBackend& b = h.app().backend();
  EXPECT_EQ(b.name(), "headless");
  h.width = 640;
  h.height = 360;
  h.frame(3);
  b.present(h.app());
  EXPECT_EQ(b.screenSize(), glm::ivec2(640, 360));
  EXPECT_DOUBLE_EQ(b.clockSeconds(), h.app().time().unscaledTime());
  zep::Image picture;
  picture.width = 1;
  std::string why;
  EXPECT_FALSE(b.readScreen(picture, why));
  EXPECT_EQ(picture.width, 0);
  EXPECT_NE(why.find("no picture"), std::string::npos) << why;
  EXPECT_FALSE(b.openUrl("https://example.org"));
  EXPECT_FALSE(b.quitRequested());
  h.app().device().quit();
  EXPECT_TRUE(b.quitRequested())
      << "the game quits through its device, which is the backend's quit";
}

}  // namespace
