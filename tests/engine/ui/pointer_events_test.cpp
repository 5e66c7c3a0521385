// Pointer-down/up notifications on screen elements, and the GUI driven by real frames of
// touches and the mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/gui.h"
#include "engine/ui/ui_image.h"
#include "support/alloc_counter.h"
#include "support/harness.h"

namespace {

std::vector<std::string>* journal = nullptr;

// Records the notifications its object gets, as a pressed-flag button would.
class Pressable : public zep::Behaviour {
  ZEP_COMPONENT(Pressable)
 public:
  bool pressed = false;
  int downs = 0, ups = 0;
  void onPointerDown() override {
    pressed = true;
    ++downs;
    if (journal) journal->push_back(object().name() + ".down");
  }
  void onPointerUp() override {
    pressed = false;
    ++ups;
    if (journal) journal->push_back(object().name() + ".up");
  }
};
ZEP_REGISTER(Pressable, "TestPressable") {}

class PointerEventsTest : public ::testing::Test {
 protected:
  void SetUp() override { journal = &log; }
  void TearDown() override { journal = nullptr; }

  // An element at the bottom-left anchor with a handler (or not) on its object.
  Pressable* element(const char* name, zep::Rect inset, float depth = 0, bool handler = true) {
    zep::SceneObject& o = h.app().createObject(name);
    o.transform().setLocalPosition({0, 0, depth});
    o.addComponent<zep::UiImage>().setPixelInset(inset);
    return handler ? &o.addComponent<Pressable>() : nullptr;
  }

  std::vector<std::string> log;
  zep::test::Harness h;
};

TEST_F(PointerEventsTest, APressGoesToTheTopmostElementAndItsReleaseToTheSameObject) {
  element("Under", {0, 0, 200, 200}, 0);
  element("Over", {100, 100, 200, 200}, 1);
  h.touchBegin(0, {150, 150});
  h.frame();
  EXPECT_EQ(log, (std::vector<std::string>{"Over.down"}));
  h.touchMove(0, {50, 50});  // onto the lower element only: nothing new
  h.frame(3);
  h.touchEnd(0);
  h.frame();
  EXPECT_EQ(log, (std::vector<std::string>{"Over.down", "Over.up"}));

  log.clear();
  h.tap({50, 50});
  EXPECT_EQ(log, (std::vector<std::string>{"Under.down", "Under.up"}));
  log.clear();
  h.tap({500, 500});  // on no element
  EXPECT_TRUE(log.empty());
}

TEST_F(PointerEventsTest, EachFingerReleasesWhatItPressed) {
  Pressable* a = element("A", {0, 0, 100, 100});
  Pressable* b = element("B", {200, 0, 100, 100});
  h.touchBegin(1, {50, 50});
  h.touchBegin(2, {250, 50});
  h.frame();
  EXPECT_TRUE(a->pressed);
  EXPECT_TRUE(b->pressed);
  h.touchEnd(2);  // the later finger first
  h.frame();
  EXPECT_FALSE(b->pressed);
  EXPECT_TRUE(a->pressed) << "finger 1 still holds A";
  h.touchCancel(1);
  h.frame();
  EXPECT_FALSE(a->pressed) << "a cancelled touch releases too";
  EXPECT_EQ(log, (std::vector<std::string>{"A.down", "B.down", "B.up", "A.up"}));
}

TEST_F(PointerEventsTest, TheTopElementBlocksEvenWithoutAHandlerAndDeadHandlersGetNothing) {
  Pressable* under = element("Under", {0, 0, 100, 100}, 0);
  element("Cover", {0, 0, 50, 50}, 1, /*handler=*/false);
  h.tap({25, 25});
  EXPECT_TRUE(log.empty()) << "the cover takes the touch";
  h.tap({75, 75});
  EXPECT_EQ(log.size(), 2u);

  log.clear();
  under->setEnabled(false);
  h.tap({75, 75});
  EXPECT_TRUE(log.empty()) << "a disabled handler is not called";
  under->setEnabled(true);

  // Pressed, then the object is destroyed before the finger lifts.
  h.touchBegin(0, {75, 75});
  h.frame();
  h.app().destroy(under->object());
  h.frame();
  h.touchEnd(0);
  h.frame();
  EXPECT_EQ(log, (std::vector<std::string>{"Under.down"}));
}

TEST_F(PointerEventsTest, TheMouseIsAPointerOnDesktopOnly) {
  for (zep::Platform platform : {zep::Platform::Desktop, zep::Platform::EditorWindows,
                                 zep::Platform::Android, zep::Platform::IPhone}) {
    SCOPED_TRACE(std::string(zep::platformName(platform)));
    zep::AppConfig config = zep::test::testConfig();
    config.platform = platform;
    zep::test::Harness m(config);
    zep::SceneObject& o = m.app().createObject("Button");
    o.addComponent<zep::UiImage>().setPixelInset({0, 0, 100, 100});
    auto& p = o.addComponent<Pressable>();
    const bool desktop = !m.app().device().isMobile();

    m.mouseMove({50, 50});
    m.mouseButton(0, true);
    m.frame();
    EXPECT_EQ(p.pressed, desktop);
    // A touch on the same element is its own pointer: its end leaves the mouse press.
    m.tap({60, 60}, 3);
    EXPECT_EQ(p.pressed, false);  // the tap's up released the object
    m.mouseMove({500, 500});
    m.mouseButton(1, true);  // not the left button
    m.frame();
    m.mouseButton(0, false);  // released away from it: still goes to the pressed object
    m.frame();
    const std::vector<std::string> expected =
        desktop ? std::vector<std::string>{"Button.down", "Button.down", "Button.up", "Button.up"}
                : std::vector<std::string>{"Button.down", "Button.up"};
    EXPECT_EQ(log, expected);
    log.clear();
  }
}

TEST_F(PointerEventsTest, PressesAndReleasesOnManyElementsAllocateNothing) {
  std::vector<Pressable*> handlers;
  for (int i = 0; i < 20; ++i)
    handlers.push_back(element("E", {i * 50.0f, 0, 50, 50}, float(i % 3)));
  journal = nullptr;  // the journal's strings would be counted
  // Frames built by hand: five fingers land on five elements, then lift.
  zep::FrameInput in;
  for (int i = 0; i < 5; ++i)
    in.touches.push_back(zep::Touch{i, {i * 100.0f + 25, 25}, {0, 0}, zep::TouchPhase::Began});
  auto cycle = [&] {
    for (auto& t : in.touches) t.phase = zep::TouchPhase::Began;
    h.app().frame(in);
    for (auto& t : in.touches) t.phase = zep::TouchPhase::Ended;
    h.app().frame(in);
  };
  cycle();
  cycle();
  zep::test::AllocationCount count;
  for (int round = 0; round < 10; ++round) cycle();
  EXPECT_EQ(count.allocations(), 0u);
  EXPECT_EQ(handlers[2]->downs, 12);
  EXPECT_EQ(handlers[2]->ups, 12);
  EXPECT_EQ(handlers[1]->downs, 0);
}

// --- the GUI driven by frames --------------------------------------------------------

class Menu : public zep::Behaviour {
  ZEP_COMPONENT(Menu)
 public:
  int clicks = 0;
  void onGui(zep::Gui& gui) override {
    gui.skin().button.fontSize = gui.screenWidth() / 800 * 25;
    if (gui.button({100, 100, 200, 50}, "Resume Game")) ++clicks;
  }
};
ZEP_REGISTER(Menu, "TestMenu") {}

TEST(GuiInFrames, ATapClicksAButtonThroughTheFlippedScreenY) {
  zep::test::Harness h;
  auto& menu = h.app().createObject("Menu").addComponent<Menu>();
  // GUI (150, 120) is screen (150, 720 - 120).
  h.tap({150, 600});
  EXPECT_EQ(menu.clicks, 1);
  h.tap({150, 120});  // GUI y 600: outside
  EXPECT_EQ(menu.clicks, 1);
  // Press on the button, slide off, lift: no click.
  h.touchBegin(0, {150, 600});
  h.frame();
  h.touchMove(0, {150, 400});
  h.frame();
  h.touchEnd(0);
  h.frame();
  EXPECT_EQ(menu.clicks, 1);

  ASSERT_EQ(h.gui().size(), 1u);
  EXPECT_EQ(h.gui()[0].kind, "button");
  EXPECT_EQ(h.gui()[0].fontSize, 25);
}

TEST(GuiInFrames, ASceneChangeBetweenPressAndReleaseClicksNothingInTheNewScene) {
  zep::test::Harness h;
  Menu* menu = nullptr;
  h.app().registerScene(
      "menu", [&](zep::App& app) { menu = &app.createObject("Menu").addComponent<Menu>(); });
  h.app().loadSceneNow("menu");
  h.touchBegin(0, {150, 600});
  h.frame();
  h.app().loadScene("menu");  // the same button again, in a fresh scene
  h.frame();
  h.touchEnd(0);
  h.frame();
  EXPECT_EQ(menu->clicks, 0);
  h.tap({150, 600});
  EXPECT_EQ(menu->clicks, 1);
}

}  // namespace
