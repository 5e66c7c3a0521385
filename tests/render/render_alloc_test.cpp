// A steady frame drawn by the renderer allocates nothing once its pictures, meshes and texts
// are made: the level map and a driving level, at a small size to keep the test quick.
#include "render_fixture.h"
#include "support/alloc_counter.h"

namespace {

TEST(RenderAllocations, ASteadyFrameDrawsWithoutAllocating) {
  REQUIRE_DISPLAY();
  for (const char* scene : {"main_menu", "level_1"}) {
    render_test::RenderFixture f(320, 240);
    f.loadContent(scene);
    // Warm: every picture and text made once, the level's clock just past its first tick
    // (a new clock text is a new picture to draw, once a second).
    for (int i = 0; i < 65; ++i) f.frames(1);
    size_t drawing = 0;
    for (int i = 0; i < 20; ++i) {
      f.h->frame(1);
      zep::test::AllocationCount count;
      f.renderer->draw(f.app(), 320, 240);
      drawing += count.allocations();
    }
    EXPECT_EQ(drawing, 0u) << scene;
  }
}

}  // namespace
