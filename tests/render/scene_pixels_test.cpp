// What the renderer draws, checked at chosen points of the picture with a tolerance: the
// level map's pictures, the truck in a level, the pause screen over it, a scrolled texture.
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui_elements.h"
#include "engine/ui/ui_image.h"
#include "render_fixture.h"

using namespace render_test;

namespace {

// The element's picture shows its own colour at the element's centre (tinted by the
// element's colour, over whatever is behind when it is see-through).
Rgb expectedAtCentre(const zep::UiImage& image) {
  const Rgb c = centreOf(*image.texture().image());
  const zep::Color tint = image.color();
  return {static_cast<int>(c.r * tint.r), static_cast<int>(c.g * tint.g),
          static_cast<int>(c.b * tint.b)};
}

class LevelMapPixels : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(LevelMapPixels, BackgroundButtonAndPadlockShowTheirPictures) {
  REQUIRE_DISPLAY();
  const auto [w, h] = GetParam();
  RenderFixture f(w, h);
  f.loadContent("main_menu");
  f.frames(3);
  for (const char* path : {"Background", "Page1/Level1", "Page1/Level2"}) {
    zep::SceneObject* o = f.app().findPath(path);
    ASSERT_NE(o, nullptr) << path;
    const auto* image = o->getComponent<zep::UiImage>();
    ASSERT_TRUE(image && image->texture().present()) << path;
    const zep::Rect rect = image->screenRect(w, h);
    glm::vec2 c = rect.center();
    if (std::string_view(path) != "Background") {
      EXPECT_TRUE(near(f.at(c.x, c.y), expectedAtCentre(*image), 6))
          << path << " at " << w << "x" << h;
      continue;
    }
    // The background is a landscape: any point that nothing covers, where the picture is
    // plain around it, shows the picture's own colour there.
    const zep::Image& picture = *image->texture().image();
    const auto& elements = f.app().system<zep::UiElements>();
    bool seen = false;
    for (float y = 2; !seen && y < static_cast<float>(h); y += 7) {
      c = {2, y};
      if (elements.topmostAt(c) != image) continue;
      const int px =
          static_cast<int>((c.x - rect.x) / rect.width * static_cast<float>(picture.width));
      const int py =
          static_cast<int>((c.y - rect.y) / rect.height * static_cast<float>(picture.height));
      const Rgb own = pixelOf(picture, px, py);
      if (!near(pixelOf(picture, px + 1, py + 1), own, 0) ||
          !near(pixelOf(picture, px, py + 1), own, 0) ||
          !near(pixelOf(picture, px + 1, py), own, 0))
        continue;
      seen = true;
      EXPECT_TRUE(near(f.at(c.x, c.y), own, 6)) << path << " at " << w << "x" << h << ", y " << y;
    }
    EXPECT_TRUE(seen) << "no plain, uncovered point of the background at " << w << "x" << h;
  }
  // Level 2 is locked on a fresh store: it shows the padlock's picture.
  EXPECT_EQ(f.app().findPath("Page1/Level2")->getComponent<zep::UiImage>()->texture().name(),
            "BotonLevelCandado");
}

INSTANTIATE_TEST_SUITE_P(Sizes, LevelMapPixels,
                         ::testing::Values(std::pair{1280, 720}, std::pair{800, 480}));

// Unlit, so the picture shows the material's own colour.
void flatLight(RenderFixture& f) {
  f.renderer->light().ambient = {1, 1, 1};
  f.renderer->light().color = {0, 0, 0};
  f.renderer->light().groundShade = 1;
}

glm::vec2 project(zep::Camera& camera, glm::vec3 world) {
  const glm::vec3 p = camera.worldToScreenPoint(world, 320, 240);
  return {p.x, p.y};
}

TEST(LevelPixels, TheTruckShowsItsColourWhereTheCameraLooksAtIt) {
  REQUIRE_DISPLAY();
  RenderFixture f(320, 240);
  f.loadContent("level_1");
  flatLight(f);
  zep::SceneObject* cab = f.app().findPath("Truck/Cab");
  ASSERT_NE(cab, nullptr);
  auto& eye = f.app().createObject("TestCamera");
  auto& camera = eye.addComponent<zep::Camera>();
  camera.depth = 100;
  const glm::vec3 target = cab->transform().position();
  eye.transform().setPosition(target + glm::vec3(0, 4, -10));
  eye.transform().lookAt(target);
  f.frames(2);
  const glm::vec2 p = project(camera, cab->transform().position());
  EXPECT_TRUE(near(f.at(p.x, p.y), {0xc8, 0x3c, 0x28}, 8));
  // Away from everything the camera's clear colour shows.
  const zep::Color sky = camera.clearColor;
  EXPECT_TRUE(near(f.at(160, 235),
                   {static_cast<int>(sky.r * 255 + 0.5f), static_cast<int>(sky.g * 255 + 0.5f),
                    static_cast<int>(sky.b * 255 + 0.5f)},
                   3));
}

TEST(LevelPixels, PauseDarkensThePictureAndDrawsItsButtons) {
  REQUIRE_DISPLAY();
  RenderFixture f(640, 360);
  f.loadContent("level_1");
  f.frames(2);
  const Rgb before = f.at(320, 350);
  const zep::UiImage* pause = f.app().findPath("Level/PauseButton")->getComponent<zep::UiImage>();
  f.h->tap(pause->screenRect(640, 360).center());
  f.frames(3);
  const Rgb after = f.at(320, 350);
  EXPECT_LT(after.r + after.g + after.b, (before.r + before.g + before.b) / 2)
      << "before (" << before.r << ", " << before.g << ", " << before.b << ")";
  // The first button, "Resume Game", in the menus' look: their blue near its left end (its
  // text is in the middle), and a rounded corner that shows the darkened picture.
  const float x = 640 / 3.4f, y = 360 - (360 / 6 + 360 / 12);
  EXPECT_TRUE(near(f.at(x + 10, y), {40, 110, 200}, 14));
  const Rgb corner = f.at(x + 1, 360 - 360 / 6 - 2);
  EXPECT_LT(corner.r + corner.g + corner.b, 120)
      << corner.r << ", " << corner.g << ", " << corner.b;
  bool listed = false;
  for (const auto& d : f.app().gui().drawList()) listed = listed || d.text == "Resume Game";
  EXPECT_TRUE(listed);
}

// A control drawn with a style of its own: a nine-slice picture keeps its corners and stretches
// its edges and middle; a flat panel gets its outline inside its edge.
class StyledPanel : public zep::Behaviour {
  ZEP_COMPONENT(StyledPanel)
 public:
  zep::GuiStyle sliced, outlined;
  void onGui(zep::Gui& gui) override {
    gui.box({20, 20, 160, 80}, {}, sliced);  // GUI y down: screen y 100 to 180
    gui.box({20, 120, 160, 60}, {}, outlined);
  }
};
ZEP_REGISTER(StyledPanel, "TestStyledPanel") {}

TEST(GuiPixels, NineSlicePanelsKeepTheirCornersAndOutlinesLieInside) {
  REQUIRE_DISPLAY();
  RenderFixture f(200, 200);
  // 3 x 3 pixels, bottom row first: red corners but a magenta bottom-left one, green edges,
  // a blue middle; one pixel kept at each edge.
  const std::uint8_t R[4] = {255, 0, 0, 255}, G[4] = {0, 255, 0, 255}, B[4] = {0, 0, 255, 255},
                     M[4] = {255, 0, 255, 255};
  zep::Image nine{3, 3, {}};
  for (const std::uint8_t* p : {M, G, R, G, B, G, R, G, R})
    nine.rgba.insert(nine.rgba.end(), p, p + 4);
  f.app().textures().add("nine", nine);
  auto& panel = f.app().createObject("Panel").addComponent<StyledPanel>();
  panel.sliced = {.background = zep::Color::white(),
                  .picture = f.app().textures().load("nine"),
                  .slice = 1,
                  .corner = 10};
  panel.outlined = {.background = {0, 0, 1, 1}, .border = {1, 1, 0, 1}, .borderWidth = 6};
  f.frames(1);
  // Screen points (y up) and the colour each should show.
  const struct {
    float x, y;
    Rgb want;
    const char* what;
  } points[] = {
      {24, 176, {255, 0, 0}, "top-left corner, within its 10 pixels"},
      {175, 104, {255, 0, 0}, "bottom-right corner"},
      {24, 104, {255, 0, 255}, "bottom-left corner: the picture's rows run the right way"},
      {100, 176, {0, 255, 0}, "top edge, stretched along"},
      {24, 140, {0, 255, 0}, "left edge, stretched down"},
      {100, 140, {0, 0, 255}, "the middle, stretched both ways"},
      {100, 78, {255, 255, 0}, "the flat panel's outline, inside its top edge"},
      {22, 50, {255, 255, 0}, "the outline inside its left edge"},
      {100, 50, {0, 0, 255}, "the flat panel's fill"},
  };
  for (const auto& p : points) EXPECT_TRUE(near(f.at(p.x, p.y), p.want, 40)) << p.what;
}

TEST(MaterialPixels, AScrolledTextureIsDrawnMoved) {
  REQUIRE_DISPLAY();
  RenderFixture f(200, 200);
  flatLight(f);
  // A picture of two halves: red on the left, blue on the right.
  zep::Image halves;
  halves.width = 2;
  halves.height = 1;
  halves.rgba = {255, 0, 0, 255, 0, 0, 255, 255};
  f.app().textures().add("halves", halves);
  auto& quad = f.app().createObject("Quad");
  auto& r = quad.addComponent<zep::MeshRenderer>();
  r.mesh = "quad";
  r.material().texture = f.app().textures().load("halves");
  quad.transform().setLocalScale({4, 1, 4});
  auto& eye = f.app().createObject("Eye");
  auto& camera = eye.addComponent<zep::Camera>();
  eye.transform().setPosition({0, 5, 0});
  eye.transform().lookAt({0, 0, 0}, {0, 0, 1});
  f.frames(1);
  const glm::vec2 left = glm::vec2(camera.worldToScreenPoint({-1, 0, 0}, 200, 200));
  const glm::vec2 right = glm::vec2(camera.worldToScreenPoint({1, 0, 0}, 200, 200));
  const Rgb l0 = f.at(left.x, left.y), r0 = f.at(right.x, right.y);
  EXPECT_NE(l0.r > l0.b, r0.r > r0.b) << "the two halves show on either side";
  r.material().textureOffset = {0.5f, 0};  // half a picture along: the halves swap
  f.frames(1);
  const Rgb l1 = f.at(left.x, left.y), r1 = f.at(right.x, right.y);
  EXPECT_EQ(l1.r > l1.b, r0.r > r0.b);
  EXPECT_EQ(r1.r > r1.b, l0.r > l0.b);
}

// A screen picture stretched over the screen shows its own edge rows at the screen's edges,
// the right way up (a picture's rows run bottom to top, so its first row is the bottom
// one): pictures are not wrapped, so the top edge does not pick up the bottom row's colour.
TEST(ScreenPicturePixels, AStretchedPictureKeepsItsEdgesPure) {
  REQUIRE_DISPLAY();
  RenderFixture f(200, 200);
  zep::Image rows;  // two rows: red and blue
  rows.width = 1;
  rows.height = 2;
  rows.rgba = {255, 0, 0, 255, 0, 0, 255, 255};
  f.app().textures().add("rows", rows);
  auto& o = f.app().createObject("Picture");
  auto& image = o.addComponent<zep::UiImage>();
  image.setTexture(f.app().textures().load("rows"));
  image.setPixelInset({0, 0, 200, 200});
  f.frames(1);
  const Rgb top = f.at(100, 199), bottom = f.at(100, 0);
  EXPECT_TRUE(near(bottom, Rgb{255, 0, 0}, 3)) << "bottom";
  EXPECT_TRUE(near(top, Rgb{0, 0, 255}, 3)) << "top";
}

// A box over the ground, the light straight above: the ground under the box is in its
// shadow, the ground beside it is lit, and without shadows both are lit alike.
TEST(LightPixels, ABoxShadowsTheGroundUnderItFromTheLight) {
  REQUIRE_DISPLAY();
  RenderFixture f(200, 200);
  f.renderer->light().towardsLight = {0, 1, 0};
  auto& ground = f.app().createObject("Ground");
  ground.addComponent<zep::MeshRenderer>().mesh = "plane";
  auto& box = f.app().createObject("Box");
  box.addComponent<zep::MeshRenderer>();
  box.transform().setPosition({0, 2, 0});
  auto& eye = f.app().createObject("Eye");
  auto& camera = eye.addComponent<zep::Camera>();
  eye.transform().setPosition({6, 8, -6});
  eye.transform().lookAt({0, 0, 0});
  const glm::vec2 under = glm::vec2(camera.worldToScreenPoint({-0.3f, 0, 0.3f}, 200, 200));
  const glm::vec2 beside = glm::vec2(camera.worldToScreenPoint({-3, 0, 3}, 200, 200));
  f.frames(1);
  const Rgb shaded = f.at(under.x, under.y), lit = f.at(beside.x, beside.y);
  EXPECT_GT(lit.g, 200) << "a white face turned to the light is lit by it, not by the sky alone";
  EXPECT_LT(shaded.g + 40, lit.g) << "under " << shaded.g << ", beside " << lit.g;
  f.renderer->light().shadows = false;
  f.frames(1);
  EXPECT_TRUE(near(f.at(under.x, under.y), lit, 3));
}

// A thick ground box sunk below the lowest ground (its top is the ground the level stands
// on) shadows what lies lower beyond its side, as any box does, and nothing on its own top.
TEST(LightPixels, AGroundBoxShadowsTheLowerGroundBesideItAndNotItsOwnTop) {
  REQUIRE_DISPLAY();
  RenderFixture f(200, 200);
  f.renderer->light().towardsLight = {-1, 0.5f, 0};  // low, from -x: shadows fall towards +x
  auto& lower = f.app().createObject("LowerGround");
  lower.addComponent<zep::MeshRenderer>().mesh = "plane";
  lower.transform().setPosition({0, -0.5f, 0});
  lower.transform().setLocalScale({3, 1, 3});
  auto& box = f.app().createObject("GroundBox");
  box.addComponent<zep::MeshRenderer>();
  box.transform().setPosition({0, -0.5f, 0});
  box.transform().setLocalScale({4, 1, 4});  // top at 0, bottom at -1, x from -2 to 2
  auto& eye = f.app().createObject("Eye");
  auto& camera = eye.addComponent<zep::Camera>();
  eye.transform().setPosition({2, 8, -6});
  eye.transform().lookAt({2, 0, 0});
  const auto at = [&](glm::vec3 p) {
    const glm::vec2 s = glm::vec2(camera.worldToScreenPoint(p, 200, 200));
    return f.at(s.x, s.y);
  };
  f.frames(1);
  // The edge at x = 2 shadows the lower ground out to x = 3.
  const Rgb shaded = at({2.5f, -0.5f, 0}), beyond = at({4, -0.5f, 0}), top = at({1, 0, 0});
  EXPECT_GT(beyond.g, 200) << "the lower ground further out is lit";
  EXPECT_LT(shaded.g + 40, beyond.g) << "beside " << shaded.g << ", further out " << beyond.g;
  EXPECT_TRUE(near(top, beyond, 3)) << "the box's own top is lit";
}

// Opaque closed shapes leave out their faces turned away from the view. A red box with a
// green ball inside it: from outside only the box shows (whichever way its transform turns
// it); from inside, or with the near plane cutting into it, its inner walls show.
TEST(ClosedMeshPixels, TheFacesTurnedAwayAreLeftOutOnlyWhereTheyCannotShow) {
  REQUIRE_DISPLAY();
  struct Case {
    const char* name;
    glm::vec3 boxScale, eye, target;
    Rgb centre;        // at the picture's centre
    glm::vec2 onWall;  // a point off centre that shows the box
  };
  const Rgb red{255, 0, 0}, green{0, 255, 0};
  const Case cases[] = {
      {"outside", {4, 4, 4}, {3, 5, -9}, {0, 0, 0}, red, {92, 70}},
      {"outside, mirrored", {-4, 4, 4}, {3, 5, -9}, {0, 0, 0}, red, {92, 70}},
      {"outside, turned inside out", {-4, -4, -4}, {3, 5, -9}, {0, 0, 0}, red, {92, 70}},
      {"inside, looking at a wall", {4, 4, 4}, {0, 0, -1.5f}, {0, 0, -5}, red, {20, 15}},
      {"near plane cutting the wall", {4, 4, 4}, {0, 0, -2.1f}, {0, 0, 0}, green, {20, 15}},
  };
  for (const Case& c : cases) {
    RenderFixture f(160, 120);
    flatLight(f);
    f.renderer->light().shadows = false;
    auto& box = f.app().createObject("Box");
    box.addComponent<zep::MeshRenderer>().material().color = {1, 0, 0, 1};
    box.transform().setLocalScale(c.boxScale);
    auto& ball = f.app().createObject("Ball");
    auto& ballMesh = ball.addComponent<zep::MeshRenderer>();
    ballMesh.mesh = "sphere";
    ballMesh.material().color = {0, 1, 0, 1};
    auto& eye = f.app().createObject("Eye");
    eye.addComponent<zep::Camera>();
    eye.transform().setPosition(c.eye);
    eye.transform().lookAt(c.target);
    f.frames(1);
    EXPECT_TRUE(near(f.at(80, 60), c.centre, 3)) << c.name;
    EXPECT_TRUE(near(f.at(c.onWall.x, c.onWall.y), red, 3)) << c.name;
  }
}

// A post on the ground, the light low from -x: the ground at its foot on the far side is in
// its shadow, which only the post's near side can cast there (its far side stands nearer
// that ground than the depth bias). So too when the post is mirrored.
TEST(LightPixels, APostShadowsTheGroundAtItsFootMirroredOrNot) {
  REQUIRE_DISPLAY();
  for (const float mirror : {1.0f, -1.0f}) {
    RenderFixture f(200, 200);
    f.renderer->light().towardsLight = {-1, 0.5f, 0};
    auto& ground = f.app().createObject("Ground");
    ground.addComponent<zep::MeshRenderer>().mesh = "plane";
    auto& post = f.app().createObject("Post");
    post.addComponent<zep::MeshRenderer>().mesh = "cylinder";  // 0.5 m round, 2 m tall
    post.transform().setPosition({0, 1, 0});
    post.transform().setLocalScale({mirror, 1, 1});
    auto& eye = f.app().createObject("Eye");
    auto& camera = eye.addComponent<zep::Camera>();
    eye.transform().setPosition({4, 3, -2});
    eye.transform().lookAt({0.7f, 0, 0});
    f.frames(1);
    const glm::vec2 foot = glm::vec2(camera.worldToScreenPoint({0.7f, 0, 0}, 200, 200));
    const glm::vec2 beside = glm::vec2(camera.worldToScreenPoint({0.7f, 0, -2}, 200, 200));
    const Rgb shaded = f.at(foot.x, foot.y), lit = f.at(beside.x, beside.y);
    EXPECT_LT(shaded.g + 40, lit.g)
        << "mirror " << mirror << ": at the foot " << shaded.g << ", beside " << lit.g;
  }
}

// Cameras draw lowest depth first and each clears its viewport, so one wholly drawn over by
// a later camera is skipped: a scene of many cameras costs only the ones that show.
TEST(CameraPixels, ACameraWhollyDrawnOverIsSkippedAndTheOneOnTopShows) {
  REQUIRE_DISPLAY();
  RenderFixture f(200, 100);
  auto addCamera = [&](const char* name, float depth, zep::Rect viewport, zep::Color clear) {
    auto& eye = f.app().createObject(name);
    auto& camera = eye.addComponent<zep::Camera>();
    camera.depth = depth;
    camera.viewport = viewport;
    camera.clearColor = clear;
    return &camera;
  };
  addCamera("Under", 0, {0, 0, 1, 1}, {1, 0, 0, 1});
  zep::Camera* left = addCamera("Left", 1, {0, 0, 0.5f, 1}, {0, 1, 0, 1});
  zep::Camera* top = addCamera("Top", 2, {-0.5f, 0, 2, 1.5f}, {0, 0, 1, 1});
  f.frames(1);
  EXPECT_EQ(f.renderer->viewsDrawn(), 1u) << "the top camera covers the whole screen";
  EXPECT_TRUE(near(f.at(50, 50), Rgb{0, 0, 255}, 3));
  EXPECT_TRUE(near(f.at(150, 50), Rgb{0, 0, 255}, 3));
  // The right half on top and the left two fifths beside it: a strip of the one underneath
  // still shows between them, so all three are drawn.
  top->viewport = {0.5f, 0, 0.5f, 1};
  left->viewport = {0, 0, 0.4f, 1};
  f.frames(1);
  EXPECT_EQ(f.renderer->viewsDrawn(), 3u);
  EXPECT_TRUE(near(f.at(50, 50), Rgb{0, 255, 0}, 3));
  EXPECT_TRUE(near(f.at(90, 50), Rgb{255, 0, 0}, 3));
  EXPECT_TRUE(near(f.at(150, 50), Rgb{0, 0, 255}, 3));
}

}  // namespace
