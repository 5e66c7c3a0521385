// The immediate-mode GUI driven pass by pass, as the App drives it: presses and clicks,
// the matrix in hit tests, text fields and focus, and the recorded draw list.
#include "engine/ui/gui.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/vec3.hpp>
#include <string>

#include "engine/input/input.h"
#include "support/alloc_counter.h"

namespace {

using zep::Gui;
using zep::GuiEvent;
using zep::GuiEventType;
using zep::Rect;

// The screen size given to every pass; the draw list test also uses it for a full-screen box.
constexpr int kW = 1280, kH = 720;

// One pass with one component drawing `draw`.
void pass(Gui& gui, const GuiEvent& e, const std::function<void(Gui&)>& draw) {
  // The calls have to come in this order: the pass is opened with its event, a component is begun
  // inside it, and endPass closes it. State meant to outlast a pass, such as a press or the focus,
  // therefore has to live in the Gui between calls.
  gui.beginPass(e, kW, kH);
  // Gives draw a fresh matrix, depth and tints, so a rotation or depth set in one pass does not
  // carry over into the next.
  gui.beginComponent();
  draw(gui);
  gui.endPass();
}

GuiEvent pointer(GuiEventType type, glm::vec2 p) {
  GuiEvent e;
  e.type = type;
  e.position = p;
  return e;
}
GuiEvent down(glm::vec2 p) { return pointer(GuiEventType::PointerDown, p); }
GuiEvent up(glm::vec2 p) { return pointer(GuiEventType::PointerUp, p); }
// A default GuiEvent is a repaint, so the draw list tests depend on that default.
GuiEvent repaint() { return GuiEvent{}; }
// Carries text and leaves the key code at its default, the counterpart of key() below, which
// carries a code and no text. The text field tests rely on the two being separate: text is
// inserted, while a code can only act, as Backspace does.
GuiEvent typed(std::string text) {
  GuiEvent e;
  e.type = GuiEventType::Key;
  e.text = std::move(text);
  return e;
}
GuiEvent key(zep::Key k) {
  GuiEvent e;
  e.type = GuiEventType::Key;
  e.key = static_cast<int>(k);
  return e;
}

// Covers x from 100 up to 300 and y from 100 up to 150. The min edges belong to the button and the
// max edges do not, so (100, 100) hits while (300, 120) and (150, 150) miss.
const Rect kButton{100, 100, 200, 50};

TEST(GuiButton, ClicksOnlyWhenPressAndReleaseAreBothInside) {
  struct Case {
    const char* name;
    glm::vec2 press, release;
    bool clicked;
  };
  const Case cases[] = {
      {"press and release inside", {150, 120}, {290, 149}, true},
      {"min edges are inside", {100, 100}, {100, 100}, true},
      {"press outside, release inside", {99, 120}, {150, 120}, false},
      {"press inside, release outside", {150, 120}, {300, 120}, false},
      {"press inside, release below the max edge", {150, 120}, {150, 150}, false},
  };
  for (const Case& c : cases) {
    // A new Gui for each case, so a press left over from one cannot turn the next release into a
    // click.
    Gui gui;
    int clicks = 0, clicksOutsideUp = 0;
    auto draw = [&](Gui& g) {
      const bool clicked = g.button(kButton, "OK");
      if (clicked) ++clicks;
      // button() has to return true in the release pass and in no other. A click reported on the
      // press or a repaint would run the caller's action at the wrong time.
      if (clicked && g.eventType() != GuiEventType::PointerUp) ++clicksOutsideUp;
    };
    pass(gui, down(c.press), draw);
    // A repaint between press and release, as happens in a real frame, must not lose the press;
    // the one after the release must not report the click again.
    pass(gui, repaint(), draw);
    pass(gui, up(c.release), draw);
    pass(gui, repaint(), draw);
    EXPECT_EQ(clicks, c.clicked ? 1 : 0) << c.name;
    EXPECT_EQ(clicksOutsideUp, 0) << c.name;
  }
}

TEST(GuiButton, AReleaseWithoutAPressOrASecondReleaseClicksNothing) {
  Gui gui;
  int clicks = 0;
  auto draw = [&](Gui& g) { clicks += g.button(kButton, "OK"); };
  // No press came before this, so the release has nothing to complete. Further down, the first
  // release uses up the press and the second finds none, which leaves the count at 1.
  pass(gui, up({150, 120}), draw);
  EXPECT_EQ(clicks, 0);
  pass(gui, down({150, 120}), draw);
  pass(gui, up({150, 120}), draw);
  pass(gui, up({150, 120}), draw);
  EXPECT_EQ(clicks, 1);
}

TEST(GuiButton, ThePressStaysWithTheButtonItBeganIn) {
  // Two buttons side by side: pressing the left and releasing on the right clicks neither.
  Gui gui;
  int left = 0, right = 0;
  auto draw = [&](Gui& g) {
    left += g.button({0, 0, 100, 50}, "L");
    right += g.button({100, 0, 100, 50}, "R");
  };
  pass(gui, down({50, 25}), draw);
  pass(gui, up({150, 25}), draw);
  EXPECT_EQ(left + right, 0);
  // After the failed drag the right button still works, so the left one's press was let go on
  // release even though the finger was elsewhere.
  pass(gui, down({150, 25}), draw);
  pass(gui, up({150, 25}), draw);
  EXPECT_EQ(right, 1);
  EXPECT_EQ(left, 0);
}

TEST(GuiButton, OverlappingButtonsGiveThePressToTheLowestDepthThenTheFirstDrawn) {
  Gui gui;
  std::string clicked;
  // Drawn back first (depth 5), then front (depth 1): the front one takes the press even
  // though it is drawn second.
  auto layered = [&](Gui& g) {
    // The depth applies to the controls drawn after it. As "back" is drawn before the Gui has seen
    // "front", the first button under the pointer cannot simply keep the press; a later one with a
    // lower depth has to be able to take it over.
    g.setDepth(5);
    if (g.button({0, 0, 100, 100}, "back")) clicked += "back";
    g.setDepth(1);
    if (g.button({0, 0, 100, 100}, "front")) clicked += "front";
  };
  pass(gui, down({50, 50}), layered);
  pass(gui, up({50, 50}), layered);
  EXPECT_EQ(clicked, "front");

  clicked.clear();
  // Both buttons have the default depth 0, and the tie goes to the one drawn first. Names are
  // appended, so a click reported by both would show up as "firstsecond".
  auto sameDepth = [&](Gui& g) {
    if (g.button({0, 0, 100, 100}, "first")) clicked += "first";
    if (g.button({0, 0, 100, 100}, "second")) clicked += "second";
  };
  pass(gui, down({50, 50}), sameDepth);
  pass(gui, up({50, 50}), sameDepth);
  EXPECT_EQ(clicked, "first");
}

TEST(GuiMatrix, RotationAboutAPivotIsClockwiseOnScreenAndMovesTheHitArea) {
  // A 100 × 20 bar centred on (200, 200); a quarter turn about its centre makes it 20 × 100.
  const Rect bar{150, 190, 100, 20};
  const glm::vec2 pivot = bar.center();
  struct Case {
    glm::vec2 point;
    bool straight, turned;
  };
  const Case cases[] = {
      {{200, 200}, true, true},   // the pivot itself
      {{240, 200}, true, false},  // the bar's right end
      {{200, 240}, false, true},  // below the centre, where the right end went
      {{200, 160}, false, true},  // above the centre
  };
  // Each point is tried with and without the turn. The bar covers x 150 to 250 and y 190 to 210,
  // and after the turn x 190 to 210 and y 150 to 250. For example, (200, 240) turned back about
  // the pivot is (240, 200), which lies on the unturned bar, so it hits only at 90 degrees.
  for (const Case& c : cases)
    for (float degrees : {0.0f, 90.0f}) {
      Gui gui;
      int clicks = 0;
      auto draw = [&](Gui& g) {
        // Set inside draw, so the press and the release are both tested against the turned bar.
        g.rotateAroundPivot(degrees, pivot);
        clicks += g.button(bar, "");
      };
      pass(gui, down(c.point), draw);
      pass(gui, up(c.point), draw);
      EXPECT_EQ(clicks == 1, degrees == 0 ? c.straight : c.turned)
          << "point " << c.point.x << "," << c.point.y << " at " << degrees << " degrees";
    }

  // Drawing uses the same matrix: the bar's right end (250, 200) lands below the pivot.
  Gui gui;
  pass(gui, repaint(), [&](Gui& g) {
    const glm::mat3 saved = g.matrix();
    g.rotateAroundPivot(90, pivot);
    g.drawTexture(bar, zep::Texture());
    g.setMatrix(saved);
    g.drawTexture(bar, zep::Texture());
  });
  ASSERT_EQ(gui.drawList().size(), 2u);
  // The third coordinate of 1 makes the matrix's translation count. The corner is 50 to the right
  // of the pivot, and a clockwise quarter turn puts it 50 below, at (200, 250). The tolerance
  // allows for rounding in the sine and cosine.
  const glm::vec3 end = gui.drawList()[0].matrix * glm::vec3(250, 200, 1);
  EXPECT_NEAR(end.x, 200, 1e-3);
  EXPECT_NEAR(end.y, 250, 1e-3);
  EXPECT_EQ(gui.drawList()[1].matrix, glm::mat3(1.0f)) << "restored matrix";
}

TEST(GuiMatrix, EachComponentStartsWithAFreshMatrixDepthAndTints) {
  Gui gui;
  // Driven by hand because pass() begins a single component and this needs two in one pass. The
  // first sets state and draws nothing, so the box at index 0 belongs to the second.
  gui.beginPass(repaint(), kW, kH);
  gui.beginComponent();
  gui.rotateAroundPivot(45, {10, 10});
  gui.setDepth(3);
  gui.setColor(zep::Color::red());
  gui.setBackgroundColor(zep::Color::clear());
  gui.beginComponent();
  gui.box({0, 0, 10, 10});
  gui.endPass();
  const zep::GuiDraw& d = gui.drawList().at(0);
  EXPECT_EQ(d.matrix, glm::mat3(1.0f));
  EXPECT_EQ(d.depth, 0);
  EXPECT_EQ(d.color, zep::Color::white());
  EXPECT_EQ(d.backgroundColor, zep::Color::white());
}

// A form with one named text field, as a component draws it every pass.
struct Form {
  // The caller owns the text: textField returns the edited string and draw() stores it for the
  // next pass. The Gui lives as long as the form, so the focus lasts from one run() to the next.
  Gui gui;
  std::string text = "abc";
  int maxLength = -1;
  void draw(Gui& g) {
    // Has to come right before the field, as the name goes to the next control drawn.
    g.setNextControlName("user");
    text = g.textField({100, 100, 200, 40}, text, maxLength);
  }
  void run(const GuiEvent& e) {
    pass(gui, e, [this](Gui& g) { draw(g); });
  }
};

TEST(GuiTextField, TypingNeedsFocusFromAPointerDownInside) {
  Form f;
  f.run(typed("x"));
  EXPECT_EQ(f.text, "abc") << "not focused yet";
  f.run(down({150, 120}));
  EXPECT_EQ(f.gui.focusedControlName(), "user");
  f.run(typed("de"));
  f.run(typed("f"));
  EXPECT_EQ(f.text, "abcdef");
  f.run(down({50, 50}));  // outside: the focus goes
  EXPECT_EQ(f.gui.focusedControlName(), "");
  f.run(typed("g"));
  EXPECT_EQ(f.text, "abcdef");
}

TEST(GuiTextField, BackspaceRemovesOneCharacterAndControlBytesAreDropped) {
  Form f;
  f.text = "kar\xC3\xA7";  // "karç": the last character is two bytes
  f.run(down({150, 120}));
  f.run(key(zep::Key::Backspace));
  EXPECT_EQ(f.text, "kar");
  // The literal is split because a hex escape takes in every hex digit that follows, and "e" is
  // one. The tab, newline and 0x7F are dropped, and so is 0xC3, which starts a two-byte character
  // that never ends; "e" alone is added.
  f.run(
      typed("\t\n\x7F"
            "e\xC3"));  // controls and a broken sequence are dropped
  EXPECT_EQ(f.text, "kare");
  // Four characters and six backspaces, so the last two meet an empty field.
  for (int i = 0; i < 6; ++i) f.run(key(zep::Key::Backspace));
  EXPECT_EQ(f.text, "") << "backspace on an empty field is harmless";
  f.run(key(zep::Key::A));  // a key code alone types nothing
  EXPECT_EQ(f.text, "");
}

TEST(GuiTextField, MaxLengthCountsCharacters) {
  Form f;
  f.text = "\xC3\xA7";  // one character, two bytes
  f.maxLength = 3;
  f.run(down({150, 120}));
  f.run(typed("abcd"));
  // With a limit of 3, the two-byte character counts as one and leaves room for "ab", while "cd"
  // is cut off. Counting bytes would have let in just "a". This literal is split too, since "a"
  // and "b" are hex digits.
  EXPECT_EQ(f.text,
            "\xC3\xA7"
            "ab");
}

TEST(GuiTextField, FocusControlFocusesTheNamedFieldWhenItIsNextDrawn) {
  Gui gui;
  std::string a = "", b = "";
  auto draw = [&](Gui& g) {
    g.setNextControlName("first");
    a = g.textField({0, 0, 100, 20}, a);
    g.setNextControlName("second");
    b = g.textField({0, 30, 100, 20}, b);
  };
  pass(gui, repaint(), [&](Gui& g) {
    // Asked for before either field is drawn, so the request has to wait, pass over "first" and
    // take effect at "second".
    g.focusControl("second");
    draw(g);
  });
  EXPECT_EQ(gui.focusedControlName(), "second");
  pass(gui, typed("hi"), draw);
  EXPECT_EQ(a, "");
  EXPECT_EQ(b, "hi");
  // A pointer-down on the other field moves the focus.
  pass(gui, down({10, 10}), draw);
  pass(gui, typed("yo"), draw);
  EXPECT_EQ(a, "yo");
  EXPECT_EQ(b, "hi");
  // The name applies to the next control only: an unnamed field after them is not "second".
  std::string c;
  pass(gui, repaint(), [&](Gui& g) {
    g.focusControl("second");
    draw(g);
    c = g.textField({0, 60, 100, 20}, c);
  });
  // The unnamed field is drawn last, so if the name had stuck to it, it would have taken the focus
  // and "z" would land in c.
  pass(gui, typed("z"), [&](Gui& g) {
    draw(g);
    c = g.textField({0, 60, 100, 20}, c);
  });
  EXPECT_EQ(b, "hiz");
  EXPECT_EQ(c, "");
}

TEST(GuiDrawList, RecordsEachControlOfTheRepaintPassWithItsState) {
  Gui gui;
  const zep::Texture wheel("wheel", std::make_shared<zep::Image>());
  auto draw = [&](Gui& g) {
    g.skin().button.fontSize = 40;
    g.skin().button.background = zep::Color::red();
    g.box({0, 0, kW, kH});
    g.setBackgroundColor(zep::Color::clear());
    g.setColor({1, 1, 1, 0.5f});
    g.button({10, 20, 30, 40}, "Resume Game");
    g.setDepth(2);
    g.button({1, 2, 3, 4}, wheel);
    g.label({5, 6, 7, 8}, "11/13");
    g.label({5, 6, 7, 8}, "R", zep::GuiStyle{22});
    g.textField({9, 9, 9, 9}, "Baba Yorgun");
    g.drawTexture({0, 0, 64, -32}, wheel, zep::ScaleMode::ScaleToFit);
  };
  pass(gui, down({15, 25}), draw);
  EXPECT_TRUE(gui.drawList().empty()) << "only repaint passes are recorded";
  pass(gui, repaint(), draw);

  const auto& list = gui.drawList();
  ASSERT_EQ(list.size(), 7u);
  struct Expected {
    const char* kind;
    Rect rect;
    const char* text;
    const char* texture;
    int fontSize, depth;
  };
  const Expected expected[] = {
      {"box", {0, 0, kW, kH}, "", "", 0, 0},
      {"button", {10, 20, 30, 40}, "Resume Game", "", 40, 0},
      {"imageButton", {1, 2, 3, 4}, "", "wheel", 40, 2},
      {"label", {5, 6, 7, 8}, "11/13", "", 0, 2},
      {"label", {5, 6, 7, 8}, "R", "", 22, 2},
      {"textField", {9, 9, 9, 9}, "Baba Yorgun", "", 0, 2},
      {"texture", {0, 0, 64, -32}, "", "wheel", 0, 2},
  };
  for (size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list[i].kind, expected[i].kind);
    EXPECT_EQ(list[i].rect, expected[i].rect);
    EXPECT_EQ(list[i].text, expected[i].text);
    EXPECT_EQ(list[i].texture, expected[i].texture);
    EXPECT_EQ(list[i].fontSize, expected[i].fontSize);
    EXPECT_EQ(list[i].depth, expected[i].depth);
  }
  EXPECT_EQ(list[0].backgroundColor, zep::Color::white());
  EXPECT_EQ(list[0].color, zep::Color::white());
  EXPECT_EQ(list[1].backgroundColor, zep::Color::clear());
  EXPECT_EQ(list[1].color.a, 0.5f);
  EXPECT_TRUE(list[6].image == wheel);
  EXPECT_EQ(list[6].scaleMode, zep::ScaleMode::ScaleToFit);
  // Each control keeps the look of the style it was drawn with, for the renderer.
  EXPECT_EQ(list[1].style.background, zep::Color::red());
  EXPECT_EQ(list[2].style.background, zep::Color::red());
  EXPECT_EQ(list[3].style.background, zep::Color::clear()) << "labels draw no panel";

  // The list is the last completed repaint: a later pointer pass leaves it alone, and the
  // next repaint replaces it.
  pass(gui, up({15, 25}), draw);
  EXPECT_EQ(gui.drawList().size(), 7u);
  pass(gui, repaint(), [](Gui& g) { g.label({0, 0, 1, 1}, "only"); });
  ASSERT_EQ(gui.drawList().size(), 1u);
  EXPECT_EQ(gui.drawList()[0].text, "only");
}

TEST(GuiDrawList, ASteadyGuiRepaintsWithoutAllocating) {
  Gui gui;
  // A long name, like the caption, needs heap storage when copied into a fresh string, so copying
  // either one anew for every draw would show up in the count.
  const zep::Texture picture("a picture with a rather long name", std::make_shared<zep::Image>());
  const std::string caption = "/13  En fazla 13 Karekter !";  // beyond the small-string size
  auto draw = [&](Gui& g) {
    for (int i = 0; i < 20; ++i) {
      g.label({0, float(i) * 10, 100, 10}, caption);
      g.button({200, float(i) * 10, 100, 10}, picture);
    }
  };
  // The first passes may allocate while the Gui's storage grows to fit 40 entries. Counting starts
  // after them, so what is measured is whether that storage is reused.
  for (int i = 0; i < 3; ++i) pass(gui, repaint(), draw);
  zep::test::AllocationCount count;
  // pass() wraps draw in a std::function on each call. With two captured references it is small
  // enough for common standard libraries to store in place; capturing more could allocate here and
  // fail the test without any change in the Gui.
  for (int i = 0; i < 10; ++i) pass(gui, repaint(), draw);
  EXPECT_EQ(count.allocations(), 0u);
  // 20 rounds of a label and a button. This guards the zero above from being met by a pass that
  // recorded nothing.
  EXPECT_EQ(gui.drawList().size(), 40u);
  EXPECT_EQ(gui.drawList().back().texture, picture.name());
}

}  // namespace
