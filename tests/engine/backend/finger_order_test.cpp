// One finger story told by the test harness and by an input script: both list the fingers
// as a device does, in the order they went down, so the immediate-mode GUI follows the same
// finger (the first one down) in a test as in a scripted run.
#include <gtest/gtest.h>

#include "backends/runner/input_probe.h"
#include "backends/runner/input_script.h"
#include "engine/app/app.h"
#include "support/harness.h"

namespace {

// A GUI button around A (GUI pixels from the top left). Finger 5 goes down on it, finger 2
// goes down elsewhere while 5 is held, then 5 lifts on the button and 2 lifts: the button
// is clicked only if the GUI kept following finger 5, the first one down.
constexpr float kW = 1280, kH = 720;
const glm::vec2 kA{100, kH - 100}, kB{900, kH - 400};  // screen pixels, origin bottom-left

zep::InputProbe& addButton(zep::App& app) {
  auto& probe = app.createObject("Probe").addComponent<zep::InputProbe>();
  probe.buttonRect = zep::Rect{50, 50, 100, 100};
  probe.logEvents = false;
  return probe;
}

TEST(FingerOrder, TheHarnessAndAScriptGiveTheGuiTheSameFirstFinger) {
  zep::test::Harness h;
  auto& byHarness = addButton(h.app());
  h.frame();
  h.touchBegin(5, kA);
  h.frame();
  h.touchBegin(2, kB);
  h.frame();
  h.touchEnd(5);
  h.frame();
  h.touchEnd(2);
  h.frame(2);

  zep::App app(zep::test::testConfig());
  auto& byScript = addButton(app);
  const zep::InputScript script = zep::InputScript::parse(
      "1 touch 5 began 100 620\n"
      "2 touch 2 began 900 320\n"
      "3 touch 5 ended 100 620\n"
      "4 touch 2 ended 900 320\n");
  zep::ScriptPlayer player(script);
  for (int f = 0; f < 6; ++f) {
    zep::FrameInput in;
    in.deltaTime = 1.0f / 60;
    in.screenWidth = static_cast<int>(kW);
    in.screenHeight = static_cast<int>(kH);
    player.fill(f, in, {});
    if (f == 2) {
      ASSERT_EQ(in.touches.size(), 2u);
      EXPECT_EQ(in.touches[0].fingerId, 5) << "the first finger down comes first";
    }
    app.frame(in);
  }

  EXPECT_EQ(byScript.guiClicks, 1);
  EXPECT_EQ(byHarness.guiClicks, byScript.guiClicks);
  EXPECT_EQ(byHarness.touchesBegan, byScript.touchesBegan);
}

}  // namespace
