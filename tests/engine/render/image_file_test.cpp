// Pictures from files: decoding keeps the engine's bottom-row-first order, and the names a
// scene may use never reach outside the textures folder.
#include "engine/render/image_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <fstream>

#include "engine/core/picture_header.h"
#include "engine/scene_io/scene_loader.h"
#include "support/harness.h"
#include "support/picture_bombs.h"
#include "support/scratch_dir.h"

namespace {

// Reads pictures through three entry points: the plain loader, the texture store that scenes ask
// by name, and the header reader with its decoder. Shipped files check pixel order and naming,
// while hand-built headers written to a scratch folder or kept in memory check sizes and refusals.
// A content folder must be connected to the app before its textures are asked for by name.
TEST(ImageFile, DecodesAPngBottomRowFirst) {
  // The level button picture is lighter in its upper half and darker at its foot.
  auto image = zep::loadImageFile(std::string(ZEPHOLT_CONTENT_DIR) + "/textures/BotonLevel1.png");
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->width, 96);
  ASSERT_EQ(image->height, 96);
  // Row 0 is the bottom one, so nine rows below the top is y = 86, and its red byte is at (86 * 96
  // + 20) * 4 = 33104.
  auto red = [&](int x, int y) { return image->rgba[static_cast<size_t>((y * 96 + x) * 4)]; };
  EXPECT_EQ(red(20, 96 - 1 - 9), 48);  // the light upper half, nine rows below the top
  EXPECT_EQ(red(20, 9), 31);           // the dark foot, nine rows above the bottom
  // A missing file and a file that is not a picture both give null rather than an exception.
  EXPECT_EQ(zep::loadImageFile("/nonexistent/picture.png"), nullptr);
  EXPECT_EQ(zep::loadImageFile(std::string(ZEPHOLT_CONTENT_DIR) + "/scenes/loading.json"), nullptr);
}

TEST(ImageFile, ContentTextureNamesStayInsideTheFolder) {
  // A slash may divide folders and a dot may stand inside a name; only whole segments such as "."
  // or ".." are refused.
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
  // This path leads back to a picture that exists, so the refusal must come from the form of the
  // name.
  EXPECT_FALSE(h.app().textures().load("../textures/Stars_3").present());
}

// The value is a high-water mark that never falls, so a difference between two calls shows only
// growth past the earlier peak. Linux gives it in kilobytes.
long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST(ImageFile, PicturesOverTheBudgetAreRefusedFromTheirHeaderAlone) {
  // Each file is a few hundred bytes; decoded, the largest would take 3.6 GB.
  struct Case {
    // Rgba23200 needs 23200 * 23200 * 4 = 2,152,960,000 bytes, just past a signed 32-bit integer.
    // Huge passes the signed 64-bit range as well, so a size check that wraps round would let them
    // in.
    const char* name;
    std::uint32_t width, height;
    int colourType;
  } cases[] = {{"Rgba30000", 30000, 30000, 6}, {"Rgba23200", 23200, 23200, 6},
               {"Grey16000", 16000, 16000, 0}, {"Tall9000", 1, 9000, 2},
               {"Square4097", 4097, 4097, 6},  {"Huge", 0x7fffffffu, 0x7fffffffu, 6},
               {"NoWidth", 0, 64, 6}};
  zep::test::ScratchDir content;
  std::filesystem::create_directories(content / "textures");
  for (const Case& c : cases)
    std::ofstream(content / "textures" / (std::string(c.name) + ".png"), std::ios::binary)
        << zep::test::bombPng(c.width, c.height, c.colourType);
  zep::test::Harness h;
  zep::useContentTextures(h.app(), content.str());
  // Taken after the files and the harness exist, so their own memory is not counted against the
  // loads.
  const long before = peakKilobytes();
  for (const Case& c : cases) {
    EXPECT_FALSE(h.app().textures().load(c.name).present()) << c.name;
    EXPECT_FALSE(h.app().textures().load(c.name).present()) << c.name << ", asked again";
    // Two loads leave one log line: a repeated request for a refused picture must not report it
    // again.
    EXPECT_EQ(h.app().log().count(std::string(c.name) + ".png is refused"), 1u) << c.name;
  }
  EXPECT_TRUE(h.app().log().contains("30000x30000 pixels with 4 channels"));
  // The grey picture alone would need 256 MB even at one byte a pixel, well over this 100 MB
  // margin.
  EXPECT_LT(peakKilobytes() - before, 100 * 1024) << "no pixel memory is taken for a refusal";
}

TEST(ImageFile, HeadersGiveSizeAndChannelsForEachFormat) {
  const std::string png = zep::test::bombPng(300, 200, 4);
  // A JPEG with an APP0 segment before its frame header, and a bottom-up 24-bit BMP.
  const std::string jpeg(
      "\xff\xd8\xff\xe0\x00\x04\x00\x00\xff\xff\xc2\x00\x0b\x08\x01\x2c\x00\xc8\x01", 19);
  std::string bmp("BM");
  // Thirty bytes reach just past the bits-per-pixel field at offset 28, the last one needed here.
  bmp.resize(30, '\0');
  bmp[14] = 40;
  // Fields are little-endian: 0x40 then 0x01 is 0x0140, or 320.
  bmp[18] = 0x40;  // width 320
  bmp[19] = 0x01;
  // 0xffffff38 is -200 as a signed number; the reader must report the height as 200.
  bmp[22] = static_cast<char>(0x38);  // height -200: rows top to bottom
  bmp[23] = static_cast<char>(0xff);
  bmp[24] = static_cast<char>(0xff);
  bmp[25] = static_cast<char>(0xff);
  bmp[28] = 24;
  // A JPEG stores height before width, so 0x012c and 0x00c8 give 200 wide by 300 high. The cut PNG
  // ends before its height, and the cut JPEG inside its frame segment's length.
  struct Case {
    std::string bytes;
    zep::PictureFormat format;
    long width, height;
    int channels;
  } cases[] = {{png, zep::PictureFormat::Png, 300, 200, 2},
               {jpeg, zep::PictureFormat::Jpeg, 200, 300, 1},
               {bmp, zep::PictureFormat::Bmp, 320, 200, 3},
               {png.substr(0, 20), zep::PictureFormat::Unknown, 0, 0, 0},
               {"GIF89a\x10\x00\x10\x00", zep::PictureFormat::Unknown, 0, 0, 0},
               {jpeg.substr(0, 12), zep::PictureFormat::Unknown, 0, 0, 0}};
  for (const Case& c : cases) {
    const zep::PictureHeader h = zep::readPictureHeader(c.bytes);
    EXPECT_EQ(h.format, c.format) << c.bytes.size();
    EXPECT_EQ(h.width, c.width) << c.bytes.size();
    EXPECT_EQ(h.height, c.height) << c.bytes.size();
    EXPECT_EQ(h.channels, c.channels) << c.bytes.size();
  }
  // At 300 by 200 the picture is within the budget, so the failure comes from decoding, and the
  // reason text must say so.
  zep::Image image;
  std::string why;
  EXPECT_FALSE(zep::decodePicture(png, image, why)) << "no pixel data: the header alone passes";
  EXPECT_NE(why.find("cannot be decoded"), std::string::npos) << why;
}

}  // namespace
