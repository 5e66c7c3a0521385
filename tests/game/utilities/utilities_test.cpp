// The device and visual utilities: the screenshot written once and never over an existing
// file, the scrolling texture offsets and surface timer following time, and the system-bar
// flag set from the UI thread on Android only.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/app.h"
#include "engine/render/image_file.h"
#include "engine/render/mesh_renderer.h"
#include "game/utilities/animate_uv.h"
#include "game/utilities/disable_system_ui.h"
#include "game/utilities/screen_shot.h"
#include "game/utilities/set_scroll_speed.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;
using namespace game::utilities;

// Stands in for the window's read-back: a picture whose first pixel counts the reads.
struct CountingBackend : zep::PlatformBackend {
  // The reads count goes up even when no file comes of a read, and w and h give both the reported
  // screen size and the picture's size, so the two agree.
  int reads = 0, w = 64, h = 48;
  std::string_view name() const override { return "counting"; }
  void present(zep::App&) override {}
  void playSound(zep::App&) override {}
  bool openUrl(const std::string&) override { return false; }
  void quit() override {}
  bool quitRequested() const override { return false; }
  glm::ivec2 screenSize() const override { return {w, h}; }
  double clockSeconds() const override { return 0; }
  bool readScreen(zep::Image& out, std::string&) override {
    out.width = w;
    out.height = h;
    // Four bytes a pixel, 64 x 48 x 4 = 12288 in all. The cast comes first so the product is
    // worked out in size_t.
    out.rgba.assign(static_cast<size_t>(w) * h * 4, 40);
    // The red byte holds 1 in the first picture and 2 in the second, so a file written again by a
    // later press would differ in its bytes.
    out.rgba[0] = static_cast<std::uint8_t>(++reads);
    return true;
  }
};

// Reads in binary so two readings can be compared byte for byte. A file that cannot be opened
// gives an empty string, which is why the caller checks that it exists first.
std::string contents(const fs::path& p) {
  std::stringstream s;
  s << std::ifstream(p, std::ios::binary).rdbuf();
  return s.str();
}

TEST(ScreenShot, TheFirstPressWritesThePictureTheSecondFindsTheFileAndWritesNothing) {
  // The process id keeps runs side by side out of each other's folders. A leftover folder is
  // removed first, since an old picture in it would stop the first press from writing.
  const fs::path root = fs::path(testing::TempDir()) / ("zepholt_shot_" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "data");
  zep::test::Harness h;
  h.width = 64;
  h.height = 48;
  h.app().device().setDataFolder((root / "data").string());
  CountingBackend counting;
  h.app().setBackend(counting);
  h.app().createObject("Shot").addComponent<screen_shot>();

  h.keyDown(zep::Key::S);
  h.frame();
  // The picture lands beside the data folder, in its parent, so the data folder is made one level
  // below root.
  const fs::path file = root / "SavedScreen.png";
  ASSERT_TRUE(fs::exists(file)) << (h.log().lines().empty() ? "" : h.log().lines().back());
  auto picture = zep::loadImageFile(file.string());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width, 64);
  EXPECT_EQ(picture->height, 48);
  const std::string first = contents(file);
  // A 24-bit RGB file: colour type 2 in the header (6 would be RGB with alpha).
  ASSERT_GT(first.size(), 25u);
  // A PNG opens with 8 signature bytes and a 4-byte length, so the header's name starts at 12.
  // Width and height fill 16 to 23, which puts the bit depth at 24 and the colour type at 25.
  EXPECT_EQ(first.substr(12, 4), "IHDR");
  EXPECT_EQ(static_cast<int>(first[24]), 8) << "bits per channel";
  EXPECT_EQ(static_cast<int>(first[25]), 2) << "colour type";

  // The key goes up for a frame so that the next keyDown is a new press and not the old one still
  // held.
  h.keyUp(zep::Key::S);
  h.frame();
  h.keyDown(zep::Key::S);
  h.frame();
  // Two reads and one unchanged file: the second press got as far as taking the picture, and the
  // existing file stopped only the writing.
  EXPECT_EQ(counting.reads, 2);
  EXPECT_EQ(contents(file), first);
  ASSERT_FALSE(h.log().lines().empty());
  EXPECT_NE(h.log().lines().back().find("File exists"), std::string::npos);
  fs::remove_all(root);
}

TEST(ScreenShot, WithoutARendererThereIsNoPictureAndNoFile) {
  const fs::path root =
      fs::path(testing::TempDir()) / ("zepholt_noshot_" + std::to_string(getpid()));
  fs::create_directories(root / "data");
  zep::test::Harness h;
  h.app().device().setDataFolder((root / "data").string());
  // No backend is set here, so the app keeps its headless one, whose refusal ends up in the log.
  h.app().createObject("Shot").addComponent<screen_shot>();
  h.keyDown(zep::Key::S);
  h.frame();
  EXPECT_FALSE(fs::exists(root / "SavedScreen.png"));
  // The whole log is compared, so a second message would fail the test too.
  EXPECT_EQ(h.log().lines(), std::vector<std::string>{
                                 "screen_shot: no picture: the headless backend draws nothing"});
  fs::remove_all(root);
}

TEST(AnimateUv, OffsetsFollowTheTimeSinceStartOnTheChosenMaterial) {
  zep::test::Harness h;
  h.dt = 0.25f;
  auto& water = h.app().createObject("Water");
  auto& renderer = water.addComponent<zep::MeshRenderer>();
  renderer.materials.resize(2);
  auto& uv = water.addComponent<animate_uv>();
  uv.material_index = 1;
  // The first frame reads 0, so the seventeenth reads 16 x 0.25 = 4. A quarter is exact in binary,
  // which lets the offsets be compared without a tolerance.
  h.frame(17);  // frame 16 reads 4 seconds
  // A reference into the vector, so the later checks see live values; resizing materials after
  // this would leave it dangling.
  const zep::Material& m = renderer.materials[1];
  EXPECT_EQ(m.textureOffset, glm::vec2(0, -1));
  EXPECT_EQ(m.normalMapOffset, glm::vec2(0, -2));
  EXPECT_EQ(renderer.materials[0].textureOffset, glm::vec2(0, 0));
  uv.material_index = 2;  // not one of the renderer's: nothing changes
  h.frame();
  EXPECT_EQ(m.normalMapOffset, glm::vec2(0, -2));
}

TEST(SetScrollSpeed, TheTimerRunsBackwardsWhenFlippedAndFeedsTheMaterial) {
  zep::test::Harness h;
  h.dt = 0.25f;
  auto& surface = h.app().createObject("Surface");
  auto& renderer = surface.addComponent<zep::MeshRenderer>();
  auto& scroll = surface.addComponent<SetScrollSpeed>();
  scroll.flipDirection = true;
  scroll.speed = 2;
  // Six frames of 0.25 make 1.5 seconds, times speed 2 is 3, and the flip makes it -3. The sum
  // takes in the first frame, unlike the time read in the test above.
  h.frame(6);  // 1.5 seconds of frame time
  EXPECT_FLOAT_EQ(scroll.timer, -3.0f);
  EXPECT_FLOAT_EQ(renderer.material().getFloat("_EnvTimer"), -3.0f);
}

TEST(DisableSystemUI, OnAndroidTheFlagIsSetOnTheDecorViewFromTheUiThread) {
  zep::test::Harness h;
  auto bridge = std::make_unique<zep::RecordingAndroidBridge>();
  // Taken before the move: the bridge object stays where it is when its pointer changes hands, so
  // the reference holds for as long as the device keeps the bridge.
  zep::RecordingAndroidBridge& recording = *bridge;
  h.app().device().setAndroidBridge(std::move(bridge));
  DisableSystemUI::DisableNavUI(h.app());
  // The last call is made on another thread; without this wait the list could be copied before it
  // is there.
  recording.waitForUiThread();
  const auto calls = recording.calls();
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].what, "static com.zepholt.engine.PlayerActivity.currentActivity");
  // A number after # names the object an earlier call returned: #1 the activity, #2 the window, #3
  // the decor view.
  EXPECT_EQ(calls[1].what, "#1.getWindow()");
  EXPECT_EQ(calls[2].what, "#2.getDecorView()");
  EXPECT_EQ(calls[3].what, "#1.runOnUiThread");
  EXPECT_EQ(calls[4].what, "#3.setSystemUiVisibility(5894)");
  EXPECT_EQ(DisableSystemUI::viewInstance, calls[2].result);
  // Finding the view and posting the work happen on the caller's thread; only the flag itself is
  // set on the other one.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(calls[i].thread, std::this_thread::get_id());
  EXPECT_NE(calls[4].thread, std::this_thread::get_id());
}

TEST(DisableSystemUI, OffAndroidNothingHappens) {
  for (auto p : {zep::Platform::IPhone, zep::Platform::Desktop, zep::Platform::EditorWindows}) {
    zep::AppConfig config = zep::test::testConfig();
    config.platform = p;
    zep::test::Harness h(config);
    // A bridge is installed here too, so an empty list shows that the platform stopped the calls
    // and not the lack of a bridge. The first call would come on this thread, so there is nothing
    // to wait for.
    auto bridge = std::make_unique<zep::RecordingAndroidBridge>();
    zep::RecordingAndroidBridge& recording = *bridge;
    h.app().device().setAndroidBridge(std::move(bridge));
    DisableSystemUI::DisableNavUI(h.app());
    EXPECT_TRUE(recording.calls().empty());
  }
}

}  // namespace
