// The window's side of the platform seam: it shows what the frame left and reads the
// picture back, and hands only web and store links to the desktop.
#include "backends/window/sdl_backend.h"

#include <gtest/gtest.h>

#include "engine/render/png_encode.h"
#include "engine/scene_io/scene_loader.h"
#include "render_fixture.h"

namespace {

TEST(SdlBackend, ShowsTheFrameAndReadsThePictureBack) {
  REQUIRE_DISPLAY();
  // Declared before the harness, so it is destroyed after it: the app set to use this backend goes
  // first.
  zep::sdl::SdlBackend backend({320, 240, false, false, true}, "/nowhere");
  zep::test::Harness h;
  h.width = 320;
  h.height = 240;
  h.app().setBackend(backend);
  zep::Image picture;
  std::string why;
  EXPECT_FALSE(backend.readScreen(picture, why)) << "nothing shown yet";
  zep::registerContentScenes(h.app(), ZEPHOLT_CONTENT_DIR);
  ASSERT_TRUE(h.app().loadSceneNow("main_menu"));
  h.frame(2);
  // The first read failed because nothing had been presented; this call is what makes the second
  // succeed. Going through the app's backend() also exercises the one installed by setBackend.
  h.app().backend().present(h.app());
  h.app().backend().playSound(h.app());
  ASSERT_TRUE(backend.readScreen(picture, why)) << why;
  EXPECT_EQ(picture.width, 320);
  EXPECT_EQ(picture.height, 240);
  EXPECT_EQ(backend.screenSize(), glm::ivec2(320, 240));
  const auto png = zep::encodePng(picture);
  // A PNG opens with an 8-byte signature whose bytes 1 to 3 spell "PNG", so a size above 8 means
  // data follows it.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  EXPECT_EQ(png[2], 'N');
}

// The refused links cover other schemes, a scheme with nothing after it, a space or newline inside
// the link, and a dash ahead of an otherwise accepted scheme.
TEST(SdlBackend, OnlyWebAndStoreLinksGoToTheDesktop) {
  const std::pair<const char*, bool> cases[] = {
      {"https://play.example/app?id=1", true},
      {"http://example.org", true},
      {"market://details?id=com.example", true},
      {"itms-apps://itunes.example/app/id1", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https://a b", false},
      {"https://a\n--flag", false},
      {"-https://x", false},
  };
  for (const auto& [url, ok] : cases) EXPECT_EQ(zep::sdl::isOpenableUrl(url), ok) << url;
}

}  // namespace
