// Camera: world and screen conversions, the renderer's matrices agreeing with them, and
// which camera is the main one.
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/transform.h"
#include "engine/math/euler.h"
#include "support/harness.h"

namespace {

using zep::Camera;

Camera& makeCamera(zep::App& app, glm::vec3 position, glm::vec3 euler, float fov = 90) {
  zep::SceneObject& o = app.createObject("Camera");
  o.transform().setPosition(position);
  o.transform().setEulerAngles(euler);
  auto& c = o.addComponent<Camera>();
  c.fieldOfView = fov;
  return c;
}

void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Camera, WorldToScreenMeasuresPixelsFromTheBottomLeftWithTheVerticalFieldOfView) {
  zep::test::Harness h;
  // Field of view 90: at 10 units in front the view is 20 units high; the screen is twice
  // as wide as it is high.
  Camera& straight = makeCamera(h.app(), {0, 0, 0}, {0, 0, 0});
  // Yaw 90 looks along +x, its right is -z; pitch 90 looks straight down.
  Camera& turned = makeCamera(h.app(), {1, 2, 3}, {0, 90, 0});
  Camera& down = makeCamera(h.app(), {0, 10, 0}, {90, 0, 0});
  struct Case {
    Camera* camera;
    glm::vec3 world, screen;
  };
  const Case cases[] = {
      {&straight, {0, 0, 10}, {100, 50, 10}},
      {&straight, {10, 0, 10}, {150, 50, 10}},  // half the width right of the centre
      {&straight, {0, 10, 10}, {100, 100, 10}},
      {&straight, {-20, -10, 10}, {0, 0, 10}},
      {&straight, {0, 0, -5}, {100, 50, -5}},  // behind: negative distance
      {&turned, {11, 2, 3}, {100, 50, 10}},
      {&turned, {11, 2, -2}, {125, 50, 10}},
      {&down, {0, 0, 5}, {100, 75, 10}},  // straight down keeps +z at the top
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y << "," << c.world.z);
    expectNear(c.camera->worldToScreenPoint(c.world, 200, 100), c.screen);
  }
}

TEST(Camera, ScreenToWorldAndRaysInvertTheProjectionInAnyViewport) {
  zep::test::Harness h;
  Camera& c = makeCamera(h.app(), {3, 4, -5}, {20, 130, 10}, 60);
  c.viewport = {0.25f, 0.1f, 0.5f, 0.8f};
  c.nearPlane = 0.5f;
  const glm::ivec2 screens[] = {{1280, 720}, {480, 800}, {2340, 1080}};
  // Points in front of the camera, given in its own frame.
  const glm::vec3 offsets[] = {{0, 0, 3}, {2, -1, 6}, {-4, 3, 25}};
  for (glm::ivec2 s : screens) {
    for (glm::vec3 offset : offsets) {
      const glm::vec3 p = c.transform().transformPoint(offset);
      SCOPED_TRACE(testing::Message() << s.x << "x" << s.y << " " << p.x << "," << p.y);
      const glm::vec3 screen = c.worldToScreenPoint(p, s.x, s.y);
      expectNear(c.screenToWorldPoint(screen, s.x, s.y), p);

      const zep::Ray ray = c.screenPointToRay({screen.x, screen.y}, s.x, s.y);
      EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
      // The ray starts on the near plane and passes through the point.
      const glm::vec3 start =
          glm::conjugate(c.transform().rotation()) * (ray.origin - c.transform().position());
      EXPECT_NEAR(start.z, 0.5f, 1e-4f);
      const glm::vec3 toPoint = p - ray.origin;
      expectNear(ray.at(glm::length(toPoint)), p, 2e-3f);
    }
  }
  // The viewport decides where the centre of the view falls.
  const glm::vec3 ahead = c.transform().position() + c.transform().forward() * 7.0f;
  expectNear(c.worldToScreenPoint(ahead, 1000, 500), {500, 250, 7});
}

TEST(Camera, TheRenderersMatricesPutPointsWhereTheConversionsDo) {
  zep::test::Harness h;
  Camera& c = makeCamera(h.app(), {2, 1, -6}, {15, 40, 0}, 50);
  c.nearPlane = 0.3f;
  c.farPlane = 100;
  const float aspect = c.aspect(1280, 720);
  const glm::mat4 clip = c.projectionMatrix(aspect) * c.viewMatrix();
  for (glm::vec3 p : {glm::vec3{3, 2, 5}, glm::vec3{-1, 0, 4}, glm::vec3{8, -2, 20}}) {
    const glm::vec4 v = clip * glm::vec4(p, 1);
    const glm::vec3 expected = c.worldToScreenPoint(p, 1280, 720);
    EXPECT_NEAR((v.x / v.w + 1) * 0.5f * 1280, expected.x, 1e-2f);
    EXPECT_NEAR((v.y / v.w + 1) * 0.5f * 720, expected.y, 1e-2f);
    EXPECT_NEAR(v.w, expected.z, 1e-3f);  // clip w is the distance in front
  }
  // The near plane lands at depth -1 and the far plane at +1.
  const glm::vec3 f = c.transform().forward(), o = c.transform().position();
  const glm::vec4 nearP = clip * glm::vec4(o + f * 0.3f, 1),
                  farP = clip * glm::vec4(o + f * 100.0f, 1);
  EXPECT_NEAR(nearP.z / nearP.w, -1.0f, 1e-4f);
  EXPECT_NEAR(farP.z / farP.w, 1.0f, 1e-3f);
}

TEST(Camera, ConversionsWithoutASizeUseTheFramesScreen) {
  zep::test::Harness h;
  h.width = 800;
  h.height = 480;
  h.frame();
  Camera& c = makeCamera(h.app(), {0, 0, 0}, {0, 0, 0});
  expectNear(c.worldToScreenPoint({0, 0, 4}), {400, 240, 4});
  EXPECT_EQ(c.pixelRect(), (zep::Rect{0, 0, 800, 480}));
  // A viewport reaching off the screen is clipped to it; an empty one stays finite.
  c.viewport = {0.5f, -0.5f, 1, 1};
  EXPECT_EQ(c.pixelRect(), (zep::Rect{400, 0, 400, 240}));
  c.viewport = {0, 0, 0, 0};
  const glm::vec3 s = c.worldToScreenPoint({1, 1, 4});
  EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
  const zep::Ray r = c.screenPointToRay({10, 10});
  EXPECT_TRUE(std::isfinite(r.direction.x) && std::isfinite(r.direction.y));
}

TEST(Camera, MainIsTheHighestDepthAmongLiveCameras) {
  zep::test::Harness h;
  EXPECT_EQ(Camera::main(h.app()), nullptr);
  Camera& a = makeCamera(h.app(), {}, {});
  Camera& b = makeCamera(h.app(), {}, {});
  Camera& c = makeCamera(h.app(), {}, {});
  a.depth = 1;
  b.depth = 1;
  c.depth = -1;
  EXPECT_EQ(Camera::main(h.app()), &a) << "equal depths: the one enabled first";
  a.setEnabled(false);
  EXPECT_EQ(Camera::main(h.app()), &b);
  b.object().setActive(false);
  EXPECT_EQ(Camera::main(h.app()), &c);
  a.setEnabled(true);
  EXPECT_EQ(Camera::main(h.app()), &a);
  h.app().destroy(a.object());
  h.frame();
  EXPECT_EQ(Camera::main(h.app()), &c);
  b.object().setActive(true);
  EXPECT_EQ(Camera::main(h.app()), &b);
}

}  // namespace
