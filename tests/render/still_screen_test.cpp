// A still screen (no world view, the same pictures and texts) is drawn once and then shown
// from the picture kept of it: the level map's later frames draw nothing, yet what the window
// and a read-back show is what a fresh draw shows; and any change on the screen is drawn at
// once. A level, whose world moves, never takes a kept picture.
#include "engine/ui/ui_image.h"
#include "render_fixture.h"

using namespace render_test;

namespace {

// The picture a renderer that has kept nothing draws of the App's current frame.
zep::Image freshPicture(RenderFixture& f) {
  zep::gl::FrameRenderer fresh;
  EXPECT_TRUE(fresh.draw(f.app(), f.h->width, f.h->height));
  return fresh.readBack(f.h->width, f.h->height);
}

bool same(const zep::Image& a, const zep::Image& b) {
  return a.width == b.width && a.height == b.height && a.rgba == b.rgba;
}

}  // namespace

TEST(StillScreen, LevelMapIsShownFromItsKeptPictureAndAChangeIsDrawn) {
  REQUIRE_DISPLAY();
  RenderFixture f(800, 480);
  f.loadContent("main_menu");
  f.frames(10);
  const zep::Image first = f.picture;
  // The second identical frame is kept; from the third on there is nothing to draw.
  EXPECT_TRUE(f.renderer->draw(f.app(), 800, 480));
  const size_t shownBefore = f.renderer->stillFramesShown();
  EXPECT_FALSE(f.renderer->draw(f.app(), 800, 480));
  EXPECT_FALSE(f.renderer->draw(f.app(), 800, 480));
  EXPECT_EQ(f.renderer->stillFramesShown(), shownBefore + 2);
  EXPECT_TRUE(same(f.renderer->readBack(800, 480), first));
  EXPECT_TRUE(same(freshPicture(f), first));

  // A change on the screen: the background tinted. The very next frame draws it.
  zep::SceneObject* background = f.app().find("Background");
  ASSERT_NE(background, nullptr);
  background->getComponent<zep::UiImage>()->setColor({0.5f, 0.5f, 1.0f, 1});
  f.h->frame(1);
  EXPECT_TRUE(f.renderer->draw(f.app(), 800, 480));
  const zep::Image changed = f.renderer->readBack(800, 480);
  EXPECT_FALSE(same(changed, first));
  EXPECT_TRUE(same(changed, freshPicture(f)));

  // The window uncovered: the kept picture is put back, and it is the changed one.
  f.renderer->draw(f.app(), 800, 480);
  EXPECT_FALSE(f.renderer->draw(f.app(), 800, 480));
  f.renderer->windowLost();
  EXPECT_TRUE(f.renderer->draw(f.app(), 800, 480));
  EXPECT_TRUE(same(f.renderer->readBack(800, 480), changed));

  // Another screen size is another picture.
  f.h->width = 480;
  f.h->height = 800;
  f.frames(1);
  EXPECT_TRUE(same(f.picture, freshPicture(f)));
}

TEST(StillScreen, ALevelIsDrawnEveryFrame) {
  REQUIRE_DISPLAY();
  RenderFixture f(640, 360);
  f.loadContent("level_1");
  f.frames(5);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(f.renderer->draw(f.app(), 640, 360));
  EXPECT_EQ(f.renderer->stillFramesShown(), 0u);
}
