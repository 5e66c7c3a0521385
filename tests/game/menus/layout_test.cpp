// The layout tables and the components that apply them: the rows' values on the screens
// the tables were drawn for, the integer halves, and the one-value-at-a-time write.
#include <gtest/gtest.h>

#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/menus/layout_tables.h"
#include "game/menus/ortala_bar.h"
#include "game/menus/screen_layout.h"
#include "game/menus/yazicozunurluk.h"
#include "support/harness.h"

namespace {

using namespace game::menus;

// One table row with its expected values. The numbers run x, y, width, height, the order of the
// checks below, and the text names the row when a check fails.
struct Expected {
  const char* what;
  zep::Rect got;
  float x, y, w, h;
};

// The trace adds the row's name to each failure, which the bare numbers would not identify.
void expectNear(const Expected& e, float tolerance = 0.5f) {
  SCOPED_TRACE(e.what);
  EXPECT_NEAR(e.got.x, e.x, tolerance);
  EXPECT_NEAR(e.got.y, e.y, tolerance);
  EXPECT_NEAR(e.got.width, e.w, tolerance);
  EXPECT_NEAR(e.got.height, e.h, tolerance);
}

// The tables are not clamped to the screen. Cell l1 begins at x -71.1 and at y 739 on a screen 720
// high, and those values are meant to be kept as they are.
TEST(LayoutTables, RowsOnA1280By720Screen) {
  const int W = 1280, H = 720;
  // Level cells are square with a thirteenth of the width as their side, about 98.5 pixels here.
  // Their y rows share that width but are only 36.6 high.
  const float cell = 1280.0f / 13.0f;
  const Expected rows[] = {
      {"l1", layoutRect(levelmy::l1, W, H), -71.1f, 739.0f, cell, cell},
      {"l9", layoutRect(levelmy::l9, W, H), 88.3f, 554.6f, cell, cell},
      {"l17", layoutRect(levelmy::l17, W, H), 240.0f, 372.0f, cell, cell},
      {"l4", layoutRect(levelmy::l4, W, H), 396.2f, 739.0f, cell, cell},
      {"l12", layoutRect(levelmy::l12, W, H), 551.7f, 554.6f, cell, cell},
      {"l20", layoutRect(levelmy::l20, W, H), 703.1f, 372.0f, cell, cell},
      {"lsonraki (cell 21)", layoutRect(levelmy::lsonraki, W, H), 857.0f, 372.0f, cell, cell},
      {"y1", layoutRect(levelmy::y1, W, H), -71.1f, 685.8f, cell, 36.6f},
      {"y8", layoutRect(levelmy::y8, W, H), -71.1f, 504.0f, cell, 36.6f},
      {"y20", layoutRect(levelmy::y20, W, H), 703.1f, 316.4f, cell, 36.6f},
      {"anasayfaekran", layoutRect(levelmy::anasayfaekran, W, H), 0, 0, 1320, 720},
      {"start", layoutRect(levelmy::start, W, H), 32, 514.3f, 300, 85.5f},
      {"free", layoutRect(levelmy::free, W, H), 32, 411.4f, 300, 85.5f},
      {"more", layoutRect(levelmy::more, W, H), 32, 310.3f, 300, 85.5f},
      {"exit", layoutRect(levelmy::exit, W, H), 32, 205.7f, 300, 85.5f},
      {"21-level l21", layoutRect(level::l21, W, H), 857.0f, 372.0f, cell, cell},
      {"21-level y21", layoutRect(level::y21, W, H), 857.0f, 316.4f, cell, 36.6f},
      {"21-level lsonraki", layoutRect(level::lsonraki, W, H), 1000.6f, 818.6f, 80, 80},
      {"21-level reklam", layoutRect(level::reklam, W, H), 45.7f, 240, 853.3f, 98.5f},
      {"menu", layoutRect(Boton::menu, W, H), 320, 180, 196.9f, 196.9f},
      {"repetir", layoutRect(Boton::repetir, W, H), 555, 180, 196.9f, 196.9f},
      {"siguiente", layoutRect(Boton::siguiente, W, H), 782, 180, 196.9f, 196.9f},
      {"kutu", layoutRect(Boton::kutu, W, H), 274.3f, 144, 752.9f, 480},
      {"yildiz", layoutRect(Boton::yildiz, W, H), 469.3f, 388.8f, 365.7f, 116.4f},
      {"gaz", layoutRect(Boton::gaz, W, H), 1089.0f, 0, 150.6f, 256},
      {"fren", layoutRect(Boton::fren, W, H), 880, 0, 150.6f, 182.9f},
      {"vites", layoutRect(Boton::vites, W, H), 1089.0f, 296.5f, 191.0f, 182.9f},
      {"timer", layoutRect(Boton::timer, W, H), -576, -51.4f, 128, 106.7f},
      {"pause", layoutRect(Boton::pause, W, H), 2, 613.3f, 102.4f, 102.4f},
      {"cameraa", layoutRect(Boton::cameraa, W, H), 1170.3f, 611.3f, 98.5f, 98.5f},
      {"elfreni", layoutRect(Boton::elfreni, W, H), 995.6f, 283.6f, 284.4f, 256},
      {"cikis", layoutRect(Boton::cikis, W, H), 2, 514.3f, 106.7f, 106.7f},
      {"camerasol", layoutRect(Boton::camerasol, W, H), 4, 608.7f, 102.4f, 102.4f},
      {"camerasag", layoutRect(Boton::camerasag, W, H), 114.4f, 608.7f, 102.4f, 102.4f},
  };
  // The expected values are written to one decimal, so they can be off by 0.05 themselves; 0.1
  // allows for that and still catches a wrong divisor.
  for (const auto& e : rows) expectNear(e, 0.1f);
}

// The integer halves, quarters, fifteenths and ninths round down before they are used.
TEST(LayoutTables, IntegerDivisionsOfOddSizesRoundDown) {
  // For 1281 by 721 the half is 640, the quarter 320, the fifteenth 85 and the ninth 142;
  // vertically the half is 360 and the quarter 180. For 799 by 479 the half is 399, the ninth 88,
  // and the vertical parts are 239 and 119.
  const struct {
    Boton kind;
    int W, H;
    float x, y;
  } cases[] = {
      {Boton::menu, 1281, 721, 640 - 320, 360 - 180},
      {Boton::repetir, 1281, 721, 640 - 85, 180},
      {Boton::siguiente, 1281, 721, 640 + 142, 180},
      {Boton::siguiente, 799, 479, 399 + 88, 239 - 119},
  };
  // Exact comparison is possible because each term is a whole number before the terms are
  // combined. Rounding only the final sum could give another pixel.
  for (const auto& c : cases) {
    const zep::Rect r = layoutRect(c.kind, c.W, c.H);
    EXPECT_EQ(r.x, c.x) << c.W;
    EXPECT_EQ(r.y, c.y) << c.W;
  }
  // This row mixes both kinds of division: the half is cut to 640, but the quotient by 3.5 keeps
  // its fraction. The result is 274, where a true half of 640.5 would give 274.5.
  EXPECT_FLOAT_EQ(layoutRect(Boton::kutu, 1281, 720).x, 640.0f - 1281.0f / 3.5f);
}

// Values are single precision: the sum of a half and a quotient is taken in floats.
TEST(LayoutTables, FormulasAreEvaluatedInSinglePrecision) {
  // A float variable keeps the expected expressions in single precision as well. The comparison is
  // exact, so moving the formula to double could change the last bits and fail, even though the
  // pixel looks the same.
  const float w = 2340.0f;
  EXPECT_EQ(layoutRect(levelmy::l7, 2340, 1080).x, 0.5f * w + w / 5.9f);
  EXPECT_EQ(layoutRect(levelmy::y15, 2340, 1080).y, 0.5f * 1080.0f + 1080.0f / -16.5f);
}

// Each value is written over the element's current rectangle, so the element ends with the
// table's row whatever the scene gave it; an object without an element keeps going.
TEST(LayoutComponents, StartWritesTheRowAndIgnoresLaterResizes) {
  // Three components cover the three tables, and the third sits on an object without an image. All
  // of them run in the same frame, so the missing image must not keep the others from being laid
  // out.
  zep::test::Harness h;
  h.width = 800;
  h.height = 480;
  auto& o = h.app().createObject("Start");
  auto& image = o.addComponent<zep::UiImage>();
  // None of these four values matches the table row, so a value that was left unwritten would show
  // up in the comparison.
  image.setPixelInset({5, 6, 7, 8});
  o.addComponent<mainmenu_dizayn>().tipoBoton = levelmy::start;
  auto& p = h.app().createObject("Pause");
  p.addComponent<zep::UiImage>();
  p.addComponent<BotonesResultado>().tipoBoton = Boton::pause;
  auto& bare = h.app().createObject("Bare");
  bare.addComponent<f_mainmenu_dizayn>().tipoBoton = level::reklam;
  h.frame();
  EXPECT_EQ(image.pixelInset(), layoutRect(levelmy::start, 800, 480));
  EXPECT_EQ(p.getComponent<zep::UiImage>()->pixelInset(), layoutRect(Boton::pause, 800, 480));
  // The row is applied once at the start. After three frames at the new size the image must still
  // hold the rectangle worked out for 800 by 480.
  h.width = 1600;
  h.height = 900;
  h.frame(3);
  EXPECT_EQ(image.pixelInset(), layoutRect(levelmy::start, 800, 480));
}

// Position and size settle one frame apart. The first frame centres with the old width of 100,
// giving 640 - 50 = 590, and then sets the width to 310; the second centres with that width,
// giving 640 - 155 = 485. The y of 650 leaves 20 pixels above a bar 50 high on a 720 high screen.
TEST(OrtalaBar, SettlesCentredTwentyPixelsBelowTheTopFromTheSecondFrame) {
  zep::test::Harness h;
  auto& o = h.app().createObject("Title");
  auto& bar = o.addComponent<zep::UiImage>();
  bar.setPixelInset({0, 0, 100, 10});
  o.addComponent<ORTALA>().texture = &bar;
  h.frame();
  EXPECT_EQ(bar.pixelInset(), (zep::Rect{640 - 50, 650, 310, 50}));
  h.frame();
  EXPECT_EQ(bar.pixelInset(), (zep::Rect{485, 650, 310, 50}));
  h.width = 1281;
  h.frame();
  EXPECT_EQ(bar.pixelInset().x, 485);  // 1281 div 2 is 640
}

// The second object has another name and its own position. It must keep that position exactly, so
// the recentring is limited to the result label and does not follow from having the component.
TEST(TextScale, FontFollowsTheWidthAndTheResultLabelIsRecentred) {
  const struct { int W, H, font; } cases[] = {{800, 480, 22}, {1280, 720, 35}, {1920, 1080, 52}};
  for (const auto& c : cases) {
    zep::test::Harness h;
    h.width = c.W;
    h.height = c.H;
    auto& result = h.app().createObject("ResultLabel");
    auto& text = result.addComponent<zep::UiText>();
    result.addComponent<text_scale::yazicozunurluk>();
    auto& other = h.app().createObject("Other");
    other.transform().setLocalPosition({0.1f, 0.2f, 3});
    other.addComponent<zep::UiText>();
    other.addComponent<text_scale::yazicozunurluk>();
    h.frame();
    // Font sizes are whole numbers that grow with the width, from 22 at 800 to 52 at 1920.
    EXPECT_EQ(text.fontSize(), c.font) << c.W;
    const glm::vec3 p = result.transform().localPosition();
    EXPECT_FLOAT_EQ(p.x, 0.5f);
    // About 0.73, a fraction of the screen and not pixels, so the same position is expected at all
    // three sizes.
    EXPECT_NEAR(p.y, 1.0f / 1.37f, 1e-6f);
    EXPECT_EQ(p.z, 0.0f);
    EXPECT_EQ(other.transform().localPosition(), glm::vec3(0.1f, 0.2f, 3));
  }
}

// The label is 100 by 20 and keeps 10 pixels from the right and bottom edges: 1280 - 100 - 10 =
// 1170 and 720 - 20 - 10 = 690.
TEST(ResolutionLabel, DrawsTenPixelsInFromTheCornerOfTheSizeAtStart) {
  zep::test::Harness h;
  h.app().createObject("Label").addComponent<label::yazicozunurluk>();
  h.frame();
  // The width changes only after the first frame. A label that followed it would move to x 690, so
  // the 1170 below shows that the size from the start is kept.
  h.width = 800;
  h.frame();
  ASSERT_EQ(h.gui().size(), 1u);
  EXPECT_EQ(h.gui()[0].text, "Hello World!");
  EXPECT_EQ(h.gui()[0].rect, (zep::Rect{1170, 690, 100, 20}));
}

}  // namespace
