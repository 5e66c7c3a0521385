// Static scenery drawn in batches shows what drawing every mesh alone shows: on a level, and
// after something changes a mesh that was merged (moved, its parent moved, tinted,
// re-textured, hidden), in the very frame it changes.
#include <functional>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "render_fixture.h"

using namespace render_test;

namespace {

struct Difference {
  int pixels = 0, most = 0;  // pixels that differ, the largest channel difference
};

Difference compare(const zep::Image& a, const zep::Image& b) {
  Difference d;
  for (size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
    int most = 0;
    for (size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(a.rgba[i + c] - b.rgba[i + c]));
    if (most) ++d.pixels;
    d.most = std::max(d.most, most);
  }
  return d;
}

// The same App drawn by a second renderer that draws every mesh alone.
zep::Image unbatched(RenderFixture& f) {
  zep::gl::FrameRenderer alone;
  alone.light() = f.renderer->light();
  alone.batchStatic(false);
  alone.draw(f.app(), f.h->width, f.h->height);
  return alone.readBack(f.h->width, f.h->height);
}

int worldDraws(const RenderFixture& f) {
  return f.renderer->passTimes().draws[static_cast<size_t>(zep::gl::Pass::World)];
}

// Frames drawn one by one, so that the batches settle.
void drawFrames(RenderFixture& f, int n) {
  for (int i = 0; i < n; ++i) f.frames(1);
}

TEST(StaticBatchPixels, ALevelDrawnInBatchesLooksAsEveryMeshDrawnAlone) {
  REQUIRE_DISPLAY();
  RenderFixture f(480, 270);
  f.loadContent("level_6");
  drawFrames(f, 6);
  const int batched = worldDraws(f);
  const zep::Image alone = unbatched(f);
  f.renderer->batchStatic(false);
  f.frames(0);
  EXPECT_LT(batched + 30, worldDraws(f)) << "the scenery is merged";
  // Vertices placed in the world by the processor instead of the driver round a little
  // differently: a handful of edge pixels may differ slightly.
  const Difference d = compare(f.picture, alone);
  EXPECT_EQ(d.pixels, 0) << "most " << d.most;
  f.renderer->batchStatic(true);
  f.frames(0);
  const Difference batchedDiff = compare(f.picture, alone);
  EXPECT_LE(batchedDiff.pixels, 10);
  EXPECT_LE(batchedDiff.most, 40);
}

TEST(StaticBatchPixels, AMergedMeshThatChangesIsDrawnAsItIsNow) {
  REQUIRE_DISPLAY();
  struct Case {
    const char* name;
    std::function<void(RenderFixture&, zep::SceneObject& row, zep::SceneObject& box)> change;
  };
  const Case cases[] = {
      {"moved",
       [](auto&, auto&, auto& box) {
         box.transform().setPosition({0, 2.5f, 0});
       }},
      {"its parent moved",
       [](auto&, auto& row, auto&) {
         row.transform().setPosition({1.5f, 0, 0});
       }},
      {"tinted",
       [](auto&, auto&, auto& box) {
         box.template getComponent<zep::MeshRenderer>()->material().color = {0, 0, 1, 1};
       }},
      {"re-textured",
       [](auto& f, auto&, auto& box) {
         box.template getComponent<zep::MeshRenderer>()->material().texture =
             f.app().textures().load("stripes");
       }},
      {"hidden", [](auto&, auto&, auto& box) { box.setActive(false); }},
      {"its mesh disabled",
       [](auto&, auto&, auto& box) {
         box.template getComponent<zep::MeshRenderer>()->setEnabled(false);
       }},
  };
  for (const Case& c : cases) {
    RenderFixture f(200, 120);
    zep::Image stripes;
    stripes.width = 2;
    stripes.height = 1;
    stripes.rgba = {255, 255, 0, 255, 0, 0, 0, 255};
    f.app().textures().add("stripes", stripes);
    // A row of eight boxes, nothing on them but their meshes: one batch.
    auto& row = f.app().createObject("Row");
    zep::SceneObject* middle = nullptr;
    for (int i = 0; i < 8; ++i) {
      auto& box = f.app().createObject("Box");
      box.setParent(&row);
      box.addComponent<zep::MeshRenderer>().material().color = {0.9f, 0.3f, 0.2f, 1};
      box.transform().setPosition({static_cast<float>(i) * 1.5f - 5.25f, 0.5f, 0});
      if (i == 4) middle = &box;
    }
    auto& eye = f.app().createObject("Eye");
    eye.addComponent<zep::Camera>();
    eye.transform().setPosition({0, 4, -9});
    eye.transform().lookAt({0, 0.5f, 0});
    drawFrames(f, 5);
    ASSERT_LT(worldDraws(f), 8) << c.name << ": the boxes are merged";
    c.change(f, row, *middle);
    f.frames(1);
    const Difference d = compare(f.picture, unbatched(f));
    EXPECT_LE(d.pixels, 2) << c.name << ": most " << d.most;
  }
}

}  // namespace
