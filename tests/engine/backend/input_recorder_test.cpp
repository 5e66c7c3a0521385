// Input recordings: what the recorder writes plays back, through the script player, as the
// very input it was given, frame by frame — touches in their order with their phases and
// exact positions, the pointer, buttons, scroll, axes, keys and text.
#include "backends/runner/input_recorder.h"

#include <gtest/gtest.h>

#include <vector>

#include "backends/runner/finger_pad.h"
#include "backends/runner/input_script.h"

namespace {

using zep::FrameInput;
using zep::Key;
using zep::TouchPhase;

bool sameInput(const FrameInput& a, const FrameInput& b) {
  if (a.touches.size() != b.touches.size()) return false;
  for (size_t i = 0; i < a.touches.size(); ++i)
    if (a.touches[i].fingerId != b.touches[i].fingerId ||
        a.touches[i].phase != b.touches[i].phase || a.touches[i].position != b.touches[i].position)
      return false;
  if (a.mousePosition != b.mousePosition || a.scroll != b.scroll || a.text != b.text) return false;
  if (a.mouseEvents.size() != b.mouseEvents.size() || a.keyEvents.size() != b.keyEvents.size() ||
      a.axes.size() != b.axes.size())
    return false;
  for (size_t i = 0; i < a.mouseEvents.size(); ++i)
    if (a.mouseEvents[i].button != b.mouseEvents[i].button ||
        a.mouseEvents[i].down != b.mouseEvents[i].down)
      return false;
  for (size_t i = 0; i < a.keyEvents.size(); ++i)
    if (a.keyEvents[i].key != b.keyEvents[i].key || a.keyEvents[i].down != b.keyEvents[i].down)
      return false;
  for (size_t i = 0; i < a.axes.size(); ++i)
    if (a.axes[i].name != b.axes[i].name || a.axes[i].value != b.axes[i].value) return false;
  return true;
}

TEST(InputRecorder, ARecordingPlaysBackAsTheSameInputFrameByFrame) {
  // Fingers from a FingerPad (the autopilot's), with awkward positions, one lifted and
  // another put down in the same frame, and a finger reused after it was lifted.
  zep::FingerPad pad;
  std::vector<FrameInput> frames(12);
  for (int f = 0; f < 12; ++f) {
    FrameInput& in = frames[static_cast<size_t>(f)];
    pad.beginFrame();
    if (f == 0) pad.press(5, {187.16222f, 326.17694f});
    if (f == 1) pad.press(1, {1190, 115});
    if (f >= 2 && f <= 6) pad.moveTo(5, {187.16222f + 0.1f * static_cast<float>(f), 1.0f / 3.0f});
    if (f == 4) pad.release(1);
    if (f == 4) pad.press(2, {1050.5f, 90.25f});
    if (f == 7) pad.release(2);
    if (f == 9) pad.press(2, {0.1f, 719.9f});
    pad.write(in.touches);
    in.mousePosition = f >= 3 ? glm::vec2(10.5f, 20) : glm::vec2(0, 0);
    if (f == 5) in.mouseEvents = {{0, true}, {1, false}};
    if (f == 6) in.scroll = -0.25f;
    if (f == 7) in.axes = {{"Horizontal", 0.3f}, {"Mouse X", -1e-7f}};
    if (f == 8) in.keyEvents = {{Key::A, true}, {Key::F12, false}};
    if (f == 9) in.text = "Yük #1";
  }
  zep::InputRecorder recorder;
  recorder.addComment("a test recording");
  for (int f = 0; f < 12; ++f) recorder.record(f, frames[static_cast<size_t>(f)]);
  ASSERT_EQ(recorder.text().find("stationary"), std::string::npos) << "held fingers need no line";

  const zep::InputScript script = zep::InputScript::parse("# a test recording\n" + recorder.text());
  zep::ScriptPlayer player(script);
  FrameInput replayed;
  for (int f = 0; f < 12; ++f) {
    player.fill(f, replayed, {});
    EXPECT_TRUE(sameInput(frames[static_cast<size_t>(f)], replayed)) << "frame " << f;
  }
}

TEST(InputRecorder, TextWithALineBreakIsCutThereAndCounted) {
  zep::InputRecorder recorder;
  FrameInput in;
  in.text = "one\ntwo";
  recorder.record(3, in);
  EXPECT_EQ(recorder.text(), "3 text one\n");
  EXPECT_EQ(recorder.skippedText(), 1);
  std::string why;
  EXPECT_FALSE(recorder.save("/nonexistent/folder/r.txt", why));
  EXPECT_NE(why.find("cannot be written"), std::string::npos);
}

}  // namespace
