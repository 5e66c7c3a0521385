// Render tests: a hidden SDL window with the OpenGL renderer over a test harness, so a test
// plays frames as the harness does and then looks at the pixels drawn. They need an X
// display (scripts/test starts Xvfb with Mesa's software renderer); without one they fail
// saying so rather than passing unseen.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "backends/window/sdl_window.h"
#include "engine/render/gl/frame_renderer.h"
#include "engine/scene_io/scene_loader.h"
#include "support/harness.h"

namespace render_test {

struct Rgb {
  int r, g, b;
};

inline bool haveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && d[0];
}

#define REQUIRE_DISPLAY()                                                           \
  if (!::render_test::haveDisplay())                                                \
  FAIL() << "render tests draw into a real window and need an X display: run them " \
            "through scripts/test, which starts Xvfb, or set DISPLAY"

struct RenderFixture {
  std::unique_ptr<zep::sdl::Window> window;
  std::unique_ptr<zep::test::Harness> h;
  std::unique_ptr<zep::gl::FrameRenderer> renderer;
  zep::Image picture;

  RenderFixture(int w, int height, zep::AppConfig config = zep::test::testConfig()) {
    window =
        std::make_unique<zep::sdl::Window>(zep::sdl::WindowSettings{w, height, false, false, true});
    h = std::make_unique<zep::test::Harness>(std::move(config));
    h->width = w;
    h->height = height;
    renderer = std::make_unique<zep::gl::FrameRenderer>();
  }
  ~RenderFixture() {
    renderer.reset();  // GL objects go while the context lives
    h.reset();
    window.reset();
  }

  zep::App& app() { return h->app(); }
  void loadContent(const std::string& scene) {
    zep::registerContentScenes(app(), ZEPHOLT_CONTENT_DIR);
    ASSERT_TRUE(app().loadSceneNow(scene)) << app().lastSceneError();
  }
  // Plays frames, then draws the last one and reads it back.
  void frames(int n) {
    h->frame(n);
    renderer->draw(app(), h->width, h->height);
    picture = renderer->readBack(h->width, h->height);
  }
  // Screen pixel (origin bottom-left, y up) of the last picture.
  Rgb at(float x, float y) const {
    const int px = std::clamp(static_cast<int>(x), 0, picture.width - 1);
    const int py = std::clamp(static_cast<int>(y), 0, picture.height - 1);
    const size_t i =
        (static_cast<size_t>(py) * static_cast<size_t>(picture.width) + static_cast<size_t>(px)) *
        4;
    return {picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]};
  }
};

// A picture's own colour at its centre (as RGB 0..255).
inline Rgb centreOf(const zep::Image& image) {
  const size_t i = (static_cast<size_t>(image.height / 2) * static_cast<size_t>(image.width) +
                    static_cast<size_t>(image.width / 2)) *
                   4;
  return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
}

// A picture's own colour at pixel (x, y), bottom row first, clamped to its edges.
inline Rgb pixelOf(const zep::Image& image, int x, int y) {
  x = std::clamp(x, 0, image.width - 1);
  y = std::clamp(y, 0, image.height - 1);
  const size_t i =
      (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
  return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
}

inline ::testing::AssertionResult near(Rgb got, Rgb want, int tolerance) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r << ", "
         << want.g << ", " << want.b << ") within " << tolerance;
}

}  // namespace render_test
