// The lit program's shortcuts draw the picture the plain way draws: flat faces lit once per
// face, and meshes the shadow map cannot reach drawn without looking it up, look as when
// every pixel is lit and looked up, on a level's driving view, close up on the truck's round
// wheels and in the cab view; and the sky drawn only above the far ground's edge is the sky
// drawn over the whole screen, however the view is turned.
#include "engine/render/camera.h"
#include "engine/ui/ui_image.h"
#include "render_fixture.h"

using namespace render_test;

namespace {

// The frame drawn again as it stands, lit one way or the other.
zep::Image drawn(RenderFixture& f, bool shadingShortcuts) {
  f.renderer->light().shadingShortcuts = shadingShortcuts;
  f.renderer->draw(f.app(), f.h->width, f.h->height);
  return f.renderer->readBack(f.h->width, f.h->height);
}

// Pixels whose colour differs by more than one step in a channel (rounding), and the largest
// difference.
struct Difference {
  size_t pixels = 0;
  int most = 0;
};

Difference compare(const zep::Image& a, const zep::Image& b) {
  Difference d;
  for (size_t i = 0; i < a.rgba.size(); i += 4) {
    int most = 0;
    for (size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(a.rgba[i + c] - b.rgba[i + c]));
    if (most > 1) ++d.pixels;
    d.most = std::max(d.most, most);
  }
  return d;
}

void expectSamePicture(RenderFixture& f, const char* what) {
  const zep::Image reference = drawn(f, false);
  const zep::Image quick = drawn(f, true);
  ASSERT_EQ(reference.rgba.size(), quick.rgba.size());
  const Difference d = compare(reference, quick);
  EXPECT_EQ(d.pixels, 0u) << what << ": pixels differ by up to " << d.most;
}

TEST(ShadingPixels, FacesLitOnceLookAsLitPixelByPixel) {
  REQUIRE_DISPLAY();
  RenderFixture f(1280, 720);
  f.loadContent("level_6");
  f.frames(30);
  expectSamePicture(f, "the driving view");

  // The front wheel from a few metres off its side: round tyre and rim, flat hub faces.
  const zep::SceneObject& wheel = *f.app().findPath("Truck/WheelModelFL");
  const glm::vec3 at = wheel.transform().position();
  auto& eye = f.app().createObject("TestCamera");
  auto& camera = eye.addComponent<zep::Camera>();
  camera.depth = 100;
  camera.sky = true;
  eye.transform().setPosition(at - wheel.transform().right() * 3.0f + glm::vec3(0, 0.4f, -1));
  eye.transform().lookAt(at);
  f.frames(1);
  expectSamePicture(f, "the wheel close up");
  camera.setEnabled(false);

  f.h->tap(f.app()
               .findPath("Level/CameraButton")
               ->getComponent<zep::UiImage>()
               ->screenRect(1280, 720)
               .center());
  f.frames(3);
  ASSERT_EQ(zep::Camera::main(f.app()),
            f.app().findPath("Truck/FrontCamera")->getComponent<zep::Camera>());
  expectSamePicture(f, "the cab view");
}

// Views from a few metres over the level's ground: the horizon level, high, low, tilted by a
// roll, steep enough down that no sky shows, straight up; landscape and portrait.
TEST(ShadingPixels, SkyAboveTheGroundsEdgeIsTheWholeScreensSky) {
  REQUIRE_DISPLAY();
  struct View {
    const char* what;
    glm::vec3 look;  // from the eye
    glm::vec3 up;
    float height;
  };
  const View views[] = {
      {"level", {0, 0, 1}, {0, 1, 0}, 3},
      {"horizon high on the screen", {0, -0.35f, 1}, {0, 1, 0}, 3},
      {"horizon low on the screen", {0.3f, 0.4f, 1}, {0, 1, 0}, 2},
      {"rolled", {-0.2f, -0.05f, 1}, {0.6f, 1, 0}, 5},
      {"rolled past upright", {0.1f, 0.1f, 1}, {1, -0.4f, 0}, 4},
      {"steeply down", {0, -1, 0.5f}, {0, 1, 0}, 30},
      {"straight down", {0, -1, 0}, {0, 0, 1}, 40},
      {"straight up", {0, 1, 0}, {0, 0, 1}, 3},
  };
  for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{480, 800}}) {
    RenderFixture f(width, height);
    f.loadContent("level_6");
    f.frames(2);
    const glm::vec3 at = f.app().findPath("Truck")->transform().position();
    auto& eye = f.app().createObject("TestCamera");
    auto& camera = eye.addComponent<zep::Camera>();
    camera.depth = 100;
    camera.sky = true;
    for (const View& v : views) {
      eye.transform().setPosition(glm::vec3(at.x, v.height, at.z));
      eye.transform().lookAt(eye.transform().position() + v.look, v.up);
      f.frames(1);
      expectSamePicture(f, v.what);
    }
  }
}

}  // namespace
