// What the player sees of the game's models and scenery, checked in drawn pictures: the
// board-text screen's board shows its text, the entry screens show their truck and their
// own language mark at every screen size, a level shows the road's edge line, a parking
// bay's paint from 40 m away and the truck's wheels, and the cab view looks out through the
// cab's interior.
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui_elements.h"
#include "engine/ui/ui_image.h"
#include "render_fixture.h"

using namespace render_test;

namespace {

// Unlit, so a surface shows its material's own colour.
void flatLight(RenderFixture& f) {
  f.renderer->light().ambient = {1, 1, 1};
  f.renderer->light().color = {0, 0, 0};
  f.renderer->light().groundShade = 1;
  f.renderer->light().fogDensity = 0;
}

Rgb rgbOf(const zep::Color& c) {
  return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
          static_cast<int>(c.b * 255 + 0.5f)};
}

Rgb materialColour(const zep::SceneObject& o) {
  return rgbOf(o.getComponent<zep::MeshRenderer>()->material().color);
}

// How many pixels of the box of `half` pixels round p are within tolerance of want.
int countNear(const RenderFixture& f, glm::vec2 p, int half, Rgb want, int tolerance) {
  int n = 0;
  for (int dy = -half; dy <= half; ++dy)
    for (int dx = -half; dx <= half; ++dx)
      if (near(f.at(p.x + static_cast<float>(dx), p.y + static_cast<float>(dy)), want, tolerance))
        ++n;
  return n;
}

zep::Camera& lookAt(RenderFixture& f, glm::vec3 from, glm::vec3 at) {
  auto& eye = f.app().createObject("TestCamera");
  auto& camera = eye.addComponent<zep::Camera>();
  camera.depth = 100;
  eye.transform().setPosition(from);
  eye.transform().lookAt(at);
  return camera;
}

glm::vec2 project(const zep::Camera& camera, glm::vec3 world, const RenderFixture& f) {
  return glm::vec2(camera.worldToScreenPoint(world, f.h->width, f.h->height));
}

TEST(BoardTextPixels, TheBoardShowsItsTextOverTheBackground) {
  REQUIRE_DISPLAY();
  RenderFixture f(800, 480);
  f.loadContent("yaziyaz");
  f.frames(3);
  const zep::SceneObject& pano = *f.app().findPath("Pano");
  const zep::Camera& camera = *zep::Camera::main(f.app());
  const glm::vec2 p = project(camera, pano.transform().position(), f);
  ASSERT_TRUE(p.x > 0 && p.x < 800 && p.y > 0 && p.y < 480) << "the board is off the screen";
  // The text's light strokes and the board's dark green round them, where the background
  // picture (sky and fields) would be if it were drawn over the board.
  int strokes = 0, board = 0;
  for (int dy = -12; dy <= 12; ++dy)
    for (int dx = -60; dx <= 60; ++dx) {
      const Rgb c = f.at(p.x + static_cast<float>(dx), p.y + static_cast<float>(dy));
      if (c.r > 110 && std::abs(c.r - c.g) < 20 && std::abs(c.g - c.b) < 20) ++strokes;
      if (c.g > c.r + 20 && c.g > c.b + 10 && c.r < 40) ++board;
    }
  EXPECT_GT(strokes, 60) << "no text on the board";
  EXPECT_GT(board, 600) << "no board behind the text";
}

class EntryScreenPixels : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(EntryScreenPixels, TheTruckAndTheLanguageMarkShowAndTheTwoLanguagesDiffer) {
  REQUIRE_DISPLAY();
  const auto [w, h] = GetParam();
  zep::Image pictures[2];
  const char* scenes[2] = {"girissayfasieng", "girissayfasitr"};
  for (int k = 0; k < 2; ++k) {
    RenderFixture f(w, h);
    f.loadContent(scenes[k]);
    flatLight(f);
    f.frames(3);
    // The showroom truck's cab, where the camera sees it, in front of the background.
    const zep::SceneObject& cab = *f.app().findPath("Kamyon/Cab");
    const glm::vec2 p = project(*zep::Camera::main(f.app()), cab.transform().position(), f);
    EXPECT_GT(countNear(f, p, 12, materialColour(cab), 10), 100)
        << scenes[k] << " at " << w << "x" << h << ": the truck is not drawn at its place";
    // The language mark lies wholly on the screen, uncovered, showing its picture.
    const auto* mark = f.app().findPath("LanguageMark")->getComponent<zep::UiImage>();
    const zep::Rect r = mark->screenRect(w, h);
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.xMax() <= static_cast<float>(w) &&
                r.yMax() <= static_cast<float>(h))
        << scenes[k] << " at " << w << "x" << h << ": the language mark leaves the screen";
    EXPECT_EQ(f.app().system<zep::UiElements>().topmostAt(r.center()), mark);
    pictures[k] = f.picture;
  }
  size_t differ = 0;
  for (size_t i = 0; i < pictures[0].rgba.size(); i += 4)
    if (std::abs(pictures[0].rgba[i] - pictures[1].rgba[i]) > 24) ++differ;
  EXPECT_GT(differ, pictures[0].rgba.size() / 4 / 100) << "English and Turkish look alike";
}

INSTANTIATE_TEST_SUITE_P(Sizes, EntryScreenPixels,
                         ::testing::Values(std::pair{1280, 720}, std::pair{800, 480},
                                           std::pair{480, 800}));

// A parking level as shipped, its truck settled on the road.
struct ParkingLevel {
  RenderFixture f{1280, 720};
  ParkingLevel() {
    f.loadContent("level_4");
    flatLight(f);
    f.renderer->light().shadows = false;
    f.h->seconds(1.0f);
  }
};

TEST(LevelLookPixels, TheRoadsEdgeLineShows) {
  REQUIRE_DISPLAY();
  ParkingLevel l;
  const zep::SceneObject& line = *l.f.app().findPath("Scenery/RoadMarkings/Piece1/EdgeLineL");
  const glm::vec3 at = line.transform().position();
  const zep::Camera& camera = lookAt(l.f, at + glm::vec3(4, 6, -8), at);
  l.f.frames(1);
  EXPECT_GT(countNear(l.f, project(camera, at, l.f), 3, materialColour(line), 10), 8);
}

TEST(LevelLookPixels, TheBaysPaintAndSignShowFromFortyMetres) {
  REQUIRE_DISPLAY();
  ParkingLevel l;
  const zep::SceneObject& paint = *l.f.app().findPath("BayPaint");
  const zep::SceneObject& side = *l.f.app().findPath("BayPaint/SideL");
  const zep::SceneObject& plate = *l.f.app().findPath("BayPaint/Sign/Plate");
  // From 40 m behind the bay along its heading, at a chase camera's height.
  const glm::vec3 centre = paint.transform().position();
  const glm::vec3 back = -paint.transform().forward();
  const zep::Camera& camera = lookAt(l.f, centre + back * 40.0f + glm::vec3(0, 7, 0), centre);
  l.f.frames(1);
  EXPECT_GT(countNear(l.f, project(camera, side.transform().position(), l.f), 2,
                      materialColour(side), 12),
            3)
      << "the bay's side line";
  EXPECT_GT(countNear(l.f, project(camera, plate.transform().position(), l.f), 3,
                      materialColour(plate), 12),
            10)
      << "the parking sign";
}

TEST(LevelLookPixels, TheTrucksWheelsShowTyresAndRims) {
  REQUIRE_DISPLAY();
  ParkingLevel l;
  for (const char* wheel : {"Truck/WheelModelFL", "Truck/WheelModelRL"}) {
    const zep::SceneObject& model = *l.f.app().findPath(wheel);
    const glm::vec3 at = model.transform().position();
    zep::Camera& camera =
        lookAt(l.f, at + model.transform().right() * -5.0f + glm::vec3(0, 0.3f, 0), at);
    l.f.frames(1);
    const glm::vec2 p = project(camera, at, l.f);
    EXPECT_GT(countNear(l.f, p, 40, materialColour(model), 10), 400) << wheel << ": the tyre";
    EXPECT_GT(countNear(l.f, p, 40, materialColour(*model.findChild("Rim")), 10), 400)
        << wheel << ": the rim";
    camera.setEnabled(false);
  }
}

TEST(LevelLookPixels, TheCabViewLooksThroughTheCabsInterior) {
  REQUIRE_DISPLAY();
  ParkingLevel l;
  l.f.h->tap(l.f.app()
                 .findPath("Level/CameraButton")
                 ->getComponent<zep::UiImage>()
                 ->screenRect(1280, 720)
                 .center());
  l.f.frames(3);
  ASSERT_EQ(zep::Camera::main(l.f.app()),
            l.f.app().findPath("Truck/FrontCamera")->getComponent<zep::Camera>());
  const zep::Image withInterior = l.f.picture;
  // The same view with the interior's renderers off: what changes is what the interior
  // covers of the view.
  std::vector<zep::MeshRenderer*> parts;
  l.f.app().findPath("Truck/Interior")->getComponentsInChildren(parts);
  ASSERT_FALSE(parts.empty());
  for (zep::MeshRenderer* r : parts) r->setEnabled(false);
  l.f.frames(1);
  size_t changed = 0;
  for (size_t i = 0; i < withInterior.rgba.size(); i += 4)
    if (std::abs(withInterior.rgba[i] - l.f.picture.rgba[i]) +
            std::abs(withInterior.rgba[i + 1] - l.f.picture.rgba[i + 1]) >
        30)
      ++changed;
  EXPECT_GT(changed, withInterior.rgba.size() / 4 / 10) << "the interior covers under a tenth";
}

}  // namespace

namespace {

// An outdoor camera's sky: its clear colour overhead, the haze at the horizon, and the sun
// where the light comes from; a camera without a sky keeps its flat clear colour.
TEST(SkyPixels, ClearColourOverheadHazeAtTheHorizonAndTheSunTowardsTheLight) {
  REQUIRE_DISPLAY();
  RenderFixture f(160, 120);
  auto& eye = f.app().createObject("Eye");
  auto& camera = eye.addComponent<zep::Camera>();
  camera.sky = true;
  const zep::gl::Light& light = f.renderer->light();
  const Rgb haze = {static_cast<int>(light.fogColor.r * 255 + 0.5f),
                    static_cast<int>(light.fogColor.g * 255 + 0.5f),
                    static_cast<int>(light.fogColor.b * 255 + 0.5f)};
  const glm::vec3 sun = glm::normalize(light.towardsLight);
  struct Case {
    glm::vec3 look;
    Rgb want;
    int tolerance;
  };
  const glm::vec3 level = glm::normalize(glm::vec3(-sun.x, 0, -sun.z));  // away from the sun
  for (const Case& c : {Case{glm::vec3(0.01f, 1, 0), rgbOf(camera.clearColor), 4},
                        Case{level, haze, 8}, Case{sun, Rgb{255, 255, 255}, 12}}) {
    eye.transform().lookAt(c.look,
                           std::abs(c.look.y) > 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0));
    f.frames(1);
    EXPECT_TRUE(near(f.at(80, 60), c.want, c.tolerance))
        << "looking along (" << c.look.x << ", " << c.look.y << ", " << c.look.z << ")";
  }
  camera.sky = false;
  f.frames(1);
  EXPECT_TRUE(near(f.at(80, 60), rgbOf(camera.clearColor), 2));
}

// Driving as a level starts, the sun stands in the sky where the light comes from, low
// enough for the chase camera to see it, between the screen's texts and dials, landscape
// or portrait. The narrow chase view of the tallest portrait screen cuts its disc at the
// left edge. What shows there is the sun: with the light turned round it is gone.
TEST(SkyPixels, TheSunShowsInTheDrivingView) {
  REQUIRE_DISPLAY();
  struct Size {
    int w, h;
    bool whole;  // the disc's centre on the screen
  };
  for (const Size s : {Size{1280, 720, true}, Size{800, 480, true}, Size{2340, 1080, true},
                       Size{480, 800, true}, Size{1080, 2340, false}}) {
    RenderFixture f(s.w, s.h);
    f.loadContent("level_1");
    f.frames(10);
    const zep::SceneObject* chase = f.app().find("ChaseCamera");
    ASSERT_NE(chase, nullptr);
    const zep::Camera& camera = *chase->getComponent<zep::Camera>();
    const glm::vec3 sun = glm::normalize(f.renderer->light().towardsLight);
    const glm::vec3 far = chase->transform().position() + sun * 500.0f;
    const glm::vec3 p = camera.worldToScreenPoint(far, s.w, s.h);
    const auto w = static_cast<float>(s.w), h = static_cast<float>(s.h);
    ASSERT_GT(p.z, 0) << s.w << "x" << s.h << ": the sun is behind the camera";
    const bool centreOnScreen = p.x > 0 && p.x < w && p.y > 0 && p.y < h;
    EXPECT_EQ(centreOnScreen, s.whole)
        << s.w << "x" << s.h << ": the sun at " << p.x << ", " << p.y;
    // The disc is about 4 degrees across: at least a fifth of it reaches the screen.
    const glm::vec2 seen(std::clamp(p.x, 3.0f, w - 4), std::clamp(p.y, 3.0f, h - 4));
    EXPECT_GT(countNear(f, seen, 2, Rgb{255, 255, 255}, 12), 20)
        << s.w << "x" << s.h << ": no sun disc at " << seen.x << ", " << seen.y;
    f.renderer->light().towardsLight = -f.renderer->light().towardsLight;
    f.frames(1);
    EXPECT_LT(countNear(f, seen, 2, Rgb{255, 255, 255}, 12), 3)
        << s.w << "x" << s.h << ": something else white stands where the sun is";
  }
}

}  // namespace
