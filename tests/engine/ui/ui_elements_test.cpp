// Screen-space elements: where an image sits on the screen, what it hits, the live-element
// lists, and text elements as value carriers.
#include "engine/ui/ui_elements.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "support/alloc_counter.h"
#include "support/harness.h"

namespace {

using zep::Rect;
using zep::UiImage;

// Creates an object with an image on it. The local position does two jobs: x and y are the anchor
// as fractions of the screen, z is the depth that topmostAt() compares. The inset is in pixels
// from that anchor. The returned reference is usable only as long as the object lives.
UiImage& image(zep::App& app, const char* name, glm::vec3 anchorAndDepth, Rect inset,
               zep::SceneObject* parent = nullptr) {
  zep::SceneObject& o = app.createObject(name, parent);
  o.transform().setLocalPosition(anchorAndDepth);
  auto& img = o.addComponent<UiImage>();
  img.setPixelInset(inset);
  return img;
}

TEST(UiImage, ScreenRectIsTheInsetMeasuredFromTheAnchor) {
  zep::test::Harness h;
  struct Case {
    glm::vec3 anchor;
    Rect inset, expected;
  };
  // Each origin is anchor times screen size plus the inset's offset. Second row: 0.5 * 1280 - 576
  // = 64 and 1 * 720 - 51 = 669. In the third, the height of -5 comes back as it went in, neither
  // clamped nor flipped.
  const Case cases[] = {
      {{0, 0, 0}, {320, 180, 197, 197}, {320, 180, 197, 197}},
      {{0.5f, 1, 0}, {-576, -51, 128, 107}, {64, 669, 128, 107}},  // negative offsets
      {{1, 0.5f, 3}, {-10, 0, 10, -5}, {1270, 360, 10, -5}},       // z plays no part
  };
  for (const Case& c : cases) {
    UiImage& img = image(h.app(), "e", c.anchor, c.inset);
    EXPECT_EQ(img.screenRect(1280, 720), c.expected);
  }
  // Odd screen sizes give half pixels, 1281 / 2 = 640.5, and the rect must keep them unrounded.
  UiImage& half = image(h.app(), "half", {0.5f, 0.5f, 0}, {0, 0, 10, 10});
  EXPECT_EQ(half.screenRect(1281, 721), (Rect{640.5f, 360.5f, 10, 10}));
}

TEST(UiImage, HitTestIncludesTheMinimumEdgesOnlyAndNeedsALiveElement) {
  zep::test::Harness h;
  h.frame();  // the screen size the hit test uses: 1280 × 720
  UiImage& img = image(h.app(), "Button", {0.5f, 0, 0}, {-50, 10, 100, 40});  // x 590..690
  struct Case {
    glm::vec2 p;
    bool hit;
  };
  // The rect spans y 10..50. Its edges at x 590 and y 10 hit, those at x 690 and y 50 miss, so two
  // elements sharing an edge never both claim a point on it.
  const Case cases[] = {
      {{640, 30}, true},  {{590, 10}, true},     {{689.9f, 49.9f}, true}, {{690, 30}, false},
      {{640, 50}, false}, {{589.9f, 30}, false}, {{640, 9.9f}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(img.hitTest(c.p), c.hit) << c.p.x << "," << c.p.y;

  // The point (640, 30) hit above, so a miss here can only come from the state just switched. Each
  // switch is undone before the next one is tried.
  img.setEnabled(false);
  EXPECT_FALSE(img.hitTest({640, 30})) << "disabled";
  img.setEnabled(true);
  img.object().setActive(false);
  EXPECT_FALSE(img.hitTest({640, 30})) << "inactive";
  img.object().setActive(true);
  EXPECT_TRUE(img.hitTest({640, 30}));

  zep::SceneObject& panel = h.app().createObject("Panel");
  UiImage& child = image(h.app(), "Child", {0, 0, 0}, {0, 0, 100, 100}, &panel);
  // The child's own flags stay untouched; the ancestor alone must silence it.
  panel.setActive(false);
  EXPECT_FALSE(child.hitTest({50, 50})) << "parent inactive";

  // The hit test follows the App's current screen size.
  h.width = 1000;
  // The new width reaches the hit test through a frame. The anchor moves to 0.5 * 1000 = 500, so
  // the button spans x 450..550: 500 now hits and 689, inside before, misses.
  h.frame();
  EXPECT_TRUE(img.hitTest({500, 30}));
  EXPECT_FALSE(img.hitTest({689, 30}));
}

TEST(UiElements, ListsOnlyLiveElementsAndPicksTheTopmostByDepthThenEnablingOrder) {
  zep::test::Harness h;
  h.frame();
  // The overlaps give each probe its own contest: (75, 75) lies in low and high, (10, 10) in low
  // and same, (30, 30) in low alone.
  UiImage& low = image(h.app(), "low", {0, 0, 0}, {0, 0, 100, 100});
  UiImage& high = image(h.app(), "high", {0, 0, 2}, {50, 50, 100, 100});
  UiImage& same = image(h.app(), "same", {0, 0, 0}, {0, 0, 20, 20});
  auto& elements = h.app().system<zep::UiElements>();
  EXPECT_EQ(elements.images().size(), 3u);

  EXPECT_EQ(elements.topmostAt({75, 75}), &high);
  EXPECT_EQ(elements.topmostAt({10, 10}), &same) << "equal depth: the one enabled last";
  EXPECT_EQ(elements.topmostAt({30, 30}), &low);
  EXPECT_EQ(elements.topmostAt({500, 500}), nullptr);

  // The list is read with no frame in between, so disabling has to take effect at once.
  high.setEnabled(false);
  EXPECT_EQ(elements.images().size(), 2u);
  EXPECT_EQ(elements.topmostAt({75, 75}), &low);
  // Re-enabling puts an element last: it now wins ties at its depth.
  low.setEnabled(false);
  low.setEnabled(true);
  EXPECT_EQ(elements.topmostAt({10, 10}), &low);

  // Of the three images, high is still disabled and same is now destroyed, which leaves low.
  h.app().destroy(same.object());
  h.frame();
  EXPECT_EQ(elements.images().size(), 1u);
}

TEST(UiText, CarriesItsFieldsAndRewritesItsTextWithoutAllocating) {
  zep::test::Harness h;
  zep::SceneObject& o = h.app().createObject("Angle");
  o.transform().setLocalPosition({0.5f, 0.25f, 1});
  auto& text = o.addComponent<zep::UiText>();
  EXPECT_EQ(h.app().system<zep::UiElements>().texts().size(), 1u);
  // 0.5 * 1280 - 10 = 630 and 0.25 * 720 + 4 = 184.
  text.setPixelOffset({-10, 4});
  EXPECT_EQ(text.screenPosition(1280, 720), glm::vec2(630, 184));

  // The longest text, 11 characters, is set before counting starts, so the later ones of 1 and 9
  // characters need no more room than was already used.
  text.setText("-123.456789");
  {
    zep::test::AllocationCount count;
    text.setText("0");
    text.setText("499.99997");
    EXPECT_EQ(count.allocations(), 0u);
  }
  EXPECT_EQ(text.text(), "499.99997");

  // The registry knows the designer's names for the fields and the enum members.
  const zep::ComponentType* type = zep::ComponentRegistry::find("UiText");
  // Fatal checks here, because the pointer is dereferenced next.
  ASSERT_NE(type, nullptr);
  const zep::FieldDesc* anchor = type->findField("anchor");
  ASSERT_NE(anchor, nullptr);
  ASSERT_EQ(anchor->type->kind, zep::FieldKind::Enum);
  // The position counts as well as the name: inserting or reordering enum names ahead of index 8
  // fails here.
  EXPECT_EQ(anchor->type->enumNames[8], "lowerRight");
  for (const char* name : {"text", "fontSize", "pixelOffset", "alignment", "color"})
    EXPECT_NE(type->findField(name), nullptr) << name;
  const zep::ComponentType* img = zep::ComponentRegistry::find("UiImage");
  ASSERT_NE(img, nullptr);
  for (const char* name : {"texture", "color", "pixelInset"})
    EXPECT_NE(img->findField(name), nullptr) << name;
}

}  // namespace
