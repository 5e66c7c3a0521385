// Pictures from files: decoding keeps the engine's bottom-row-first order, and the names a
// scene may use never reach outside the textures folder.
#include "engine/render/image_file.h"

#include <gtest/gtest.h>

#include "engine/scene_io/scene_loader.h"
#include "support/harness.h"

namespace {

TEST(ImageFile, DecodesAPngBottomRowFirst) {
  // The level button picture has a light band near its top edge.
  auto image = zep::loadImageFile(std::string(ZEPHOLT_CONTENT_DIR) + "/textures/BotonLevel1.png");
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->width, 96);
  ASSERT_EQ(image->height, 96);
  auto red = [&](int x, int y) { return image->rgba[static_cast<size_t>((y * 96 + x) * 4)]; };
  EXPECT_EQ(red(20, 96 - 1 - 9), 80);  // the band, nine rows below the top
  EXPECT_EQ(red(20, 9), 40);           // the plain fill, nine rows above the bottom
  EXPECT_EQ(zep::loadImageFile("/nonexistent/picture.png"), nullptr);
  EXPECT_EQ(zep::loadImageFile(std::string(ZEPHOLT_CONTENT_DIR) + "/scenes/loading.json"), nullptr);
}

TEST(ImageFile, ContentTextureNamesStayInsideTheFolder) {
  for (const char* ok : {"Stars_", "BotonLevel12", "ads/banner-1", "a.b"})
    EXPECT_TRUE(zep::isContentTextureName(ok)) << ok;
  for (const char* bad : {"", "../secret", "a/../../b", "/etc/passwd", "a//b", "a/", "./a", "a\\b",
                          "name with space", "a\nb"})
    EXPECT_FALSE(zep::isContentTextureName(bad)) << bad;
}

TEST(ImageFile, ContentScenesFindTheirPicturesByName) {
  zep::test::Harness h;
  zep::registerContentScenes(h.app(), ZEPHOLT_CONTENT_DIR);
  const zep::Texture t = h.app().textures().load("Stars_3");
  EXPECT_TRUE(t.present());
  EXPECT_EQ(t.name(), "Stars_3");
  EXPECT_FALSE(h.app().textures().load("NoSuchPicture").present());
  EXPECT_FALSE(h.app().textures().load("../textures/Stars_3").present());
}

}  // namespace
