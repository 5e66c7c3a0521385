// Input scripts: what each kind of line puts into which frame's input, and the faults a
// script is refused for, each naming its line.
#include "backends/runner/input_script.h"

#include <gtest/gtest.h>

namespace {

using zep::FrameInput;
using zep::InputScript;
using zep::ScriptError;
using zep::ScriptPlayer;
using zep::TouchPhase;

// Plays frames 0..n-1 and keeps each frame's input.
std::vector<FrameInput> play(const InputScript& script, int n,
                             const ScriptPlayer::ElementLocator& locate = {}) {
  ScriptPlayer player(script);
  std::vector<FrameInput> frames;
  // One input is reused for the whole run and a copy is kept after each fill, so what a frame
  // inherits from the one before it (a held finger, the pointer) and what must be emptied (events,
  // scroll, text) both show up in the copies.
  FrameInput in;
  for (int f = 0; f < n; ++f) {
    player.fill(f, in, locate);
    frames.push_back(in);
  }
  return frames;
}

// A touch cut down to the values the tests compare, as an aggregate so that expected lists can be
// written in braces.
struct Seen {
  int finger;
  TouchPhase phase;
  float x, y;
};

// Keeps the order of the input, so comparing the lists also checks which finger comes first.
std::vector<Seen> touches(const FrameInput& in) {
  std::vector<Seen> out;
  for (const auto& t : in.touches) out.push_back({t.fingerId, t.phase, t.position.x, t.position.y});
  return out;
}

// Compares floats exactly, which holds because the coordinates expected here, such as 5.5 and 20,
// have exact float values.
bool operator==(const Seen& a, const Seen& b) {
  return a.finger == b.finger && a.phase == b.phase && a.x == b.x && a.y == b.y;
}
// GoogleTest finds this by argument-dependent lookup; without it a failed comparison would print
// the bytes of the struct.
void PrintTo(const Seen& s, std::ostream* os) {
  *os << "{finger " << s.finger << " phase " << static_cast<int>(s.phase) << " at " << s.x << ","
      << s.y << "}";
}

constexpr auto B = TouchPhase::Began, M = TouchPhase::Moved, S = TouchPhase::Stationary,
               E = TouchPhase::Ended, C = TouchPhase::Cancelled;

TEST(InputScript, GesturesBecomeEachFramesTouches) {
  const InputScript script = InputScript::parse(
      "# gestures\n"
      "\n"
      "0 hold 1 10 20 4        # began at 0, ended at 3\n"
      "1 touch 2 began 5.5 6\n"
      "2 touch 2 moved 7 8\n"
      "4 tap 100 200\n"
      "6 drag 3 0 0 30 60 4\n"
      "8 touch 2 cancelled 7 8\n");
  // The drag sets the last frame, not the last line: it starts at 6 and takes 4 frames, 6 to 9,
  // while the cancel on the line after it is at 8.
  EXPECT_EQ(script.lastFrame(), 9);
  const auto f = play(script, 11);
  using V = std::vector<Seen>;
  // The parentheses around each list keep the macro from splitting its arguments at the commas
  // inside the braces.
  EXPECT_EQ(touches(f[0]), (V{{1, B, 10, 20}}));
  EXPECT_EQ(touches(f[1]), (V{{1, S, 10, 20}, {2, B, 5.5f, 6}}));
  EXPECT_EQ(touches(f[2]), (V{{1, S, 10, 20}, {2, M, 7, 8}}));
  EXPECT_EQ(touches(f[3]), (V{{1, E, 10, 20}, {2, S, 7, 8}}))
      << "a finger without events stays, stationary";
  // A tap names no finger and uses finger 0, over two frames: began in 4, ended in 5. It is listed
  // after finger 2, which went down earlier, despite its lower number.
  EXPECT_EQ(touches(f[4]), (V{{2, S, 7, 8}, {0, B, 100, 200}}));
  EXPECT_EQ(touches(f[5]), (V{{2, S, 7, 8}, {0, E, 100, 200}}));
  EXPECT_EQ(touches(f[6]), (V{{2, S, 7, 8}, {3, B, 0, 0}}));
  // Four frames make three steps, so each moves a third of the way from 0,0 to 30,60: 10,20, then
  // 20,40, and the end point in the frame that lifts the finger.
  EXPECT_EQ(touches(f[7]), (V{{2, S, 7, 8}, {3, M, 10, 20}}));
  // A cancelled finger is still listed in the frame of its cancel and is gone in the next.
  EXPECT_EQ(touches(f[8]), (V{{2, C, 7, 8}, {3, M, 20, 40}}));
  EXPECT_EQ(touches(f[9]), (V{{3, E, 30, 60}}));
  EXPECT_TRUE(f[10].touches.empty());
}

TEST(InputScript, MouseKeysAxesScrollAndText) {
  // The byte-order mark is a literal of its own because a hex escape takes every hex digit after
  // it: joined to the next line, \xBF would swallow the frame number 0.
  const InputScript script = InputScript::parse(
      "\xEF\xBB\xBF"
      "0 mouse 1 down 10 20   # a byte-order mark before the first line\n"
      "0 scroll 1.5\n"
      "0 scroll -0.5\n"
      "1 mousemove 30 40\n"
      "1 axis Mouse X 0.25   # names may have spaces\n"
      "1 key f12 down\n"
      "1 key lshift up\n"
      "2 text  a # is typed too\r\n"
      "2 text b\n");
  const auto f = play(script, 4);
  ASSERT_EQ(f[0].mouseEvents.size(), 1u);
  EXPECT_EQ(f[0].mouseEvents[0].button, 1);
  EXPECT_TRUE(f[0].mouseEvents[0].down);
  EXPECT_EQ(f[0].mousePosition, glm::vec2(10, 20));
  // Scroll lines of the same frame add up: 1.5 - 0.5 = 1.
  EXPECT_FLOAT_EQ(f[0].scroll, 1.0f);
  EXPECT_TRUE(f[1].mouseEvents.empty());
  EXPECT_EQ(f[1].mousePosition, glm::vec2(30, 40));
  EXPECT_FLOAT_EQ(f[1].scroll, 0.0f);
  ASSERT_EQ(f[1].axes.size(), 1u);
  EXPECT_EQ(f[1].axes[0].name, "Mouse X");
  EXPECT_FLOAT_EQ(f[1].axes[0].value, 0.25f);
  ASSERT_EQ(f[1].keyEvents.size(), 2u);
  EXPECT_EQ(f[1].keyEvents[0].key, zep::Key::F12);
  EXPECT_EQ(f[1].keyEvents[1].key, zep::Key::LeftShift);
  EXPECT_FALSE(f[1].keyEvents[1].down);
  // Of the two spaces after "text" the first separates and the second is typed; the carriage
  // return is dropped, and the second text line of the frame is appended directly.
  EXPECT_EQ(f[2].text, " a # is typed toob")
      << "the rest of the line after one space, comment sign included";
  EXPECT_EQ(f[3].mousePosition, glm::vec2(30, 40)) << "the pointer stays where it was moved";
  EXPECT_TRUE(f[3].axes.empty() && f[3].keyEvents.empty() && f[3].text.empty());
}

TEST(InputScript, ElementTapIsPlacedInItsFrameAndNamesItsLineWhenThereIsNone) {
  // Parsing accepts both paths, since an element is looked up only when its tap's frame is played.
  const InputScript script = InputScript::parse("1 tap @Canvas/Go\n5 tap @Canvas/Gone\n");
  const auto locate = [](std::string_view path) -> std::optional<glm::vec2> {
    if (path == "Canvas/Go") return glm::vec2(640, 180);
    return std::nullopt;
  };
  // Three frames stop short of frame 5, so the path that cannot be found does no harm yet.
  const auto f = play(script, 3, locate);
  using V = std::vector<Seen>;
  EXPECT_EQ(touches(f[1]), (V{{0, B, 640, 180}}));
  EXPECT_EQ(touches(f[2]), (V{{0, E, 640, 180}}));
  try {
    // Six frames reach frame 5, where the locator returns nullopt and the error leaves through
    // play().
    play(script, 6, locate);
    FAIL();
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.line(), 2);
    EXPECT_STREQ(
        e.what(),
        "line 2 \"5 tap @Canvas/Gone\": no screen element on object 'Canvas/Gone' in frame 5");
  }
}

struct BadScript {
  const char* script;
  const char* message;
};

class InputScriptFault : public testing::TestWithParam<BadScript> {};

// Only parsing runs here, so each of these faults has to be found before any frame is played. The
// whole message is compared, which makes its wording part of what is tested.
TEST_P(InputScriptFault, IsRefusedNamingTheLine) {
  try {
    InputScript::parse(GetParam().script);
    FAIL() << "accepted";
  } catch (const ScriptError& e) {
    EXPECT_STREQ(e.what(), GetParam().message);
  }
}

// Comment lines count towards the line number, as the first case shows. The finger 0 cases differ
// in what holds the finger: a tap at 0 lifts in frame 1, so a touch there meets an event already
// present, while a drag of 5 frames from 0 still holds it in frame 2. A hold needs at least 2
// frames, one to begin and one to end.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputScriptFault,
    testing::Values(
        BadScript{"# ok\nx tap 1 2", "line 2 \"x tap 1 2\": the frame 'x' is not a whole number"},
        BadScript{"-1 tap 1 2",
                  "line 1 \"-1 tap 1 2\": the frame '-1' is out of range 0..100000000"},
        BadScript{"3", "line 1 \"3\": expected a frame number and an event"},
        BadScript{"0 tap 1",
                  "line 1 \"0 tap 1\": missing values: expected \"F tap X Y\" or \"F tap @PATH\""},
        BadScript{
            "0 tap 1 2 3",
            "line 1 \"0 tap 1 2 3\": too many values: expected \"F tap X Y\" or \"F tap @PATH\""},
        BadScript{"0 tap 1 y", "line 1 \"0 tap 1 y\": y 'y' is not a number"},
        BadScript{"0 scroll 1e999",
                  "line 1 \"0 scroll 1e999\": the scroll amount '1e999' is not a number"},
        BadScript{"0 touch 0 pressed 1 2",
                  "line 1 \"0 touch 0 pressed 1 2\": unknown phase 'pressed' (began, moved, "
                  "stationary, ended, "
                  "cancelled)"},
        BadScript{"0 touch 0 moved 1 2",
                  "line 1 \"0 touch 0 moved 1 2\": finger 0 is not down in frame 0"},
        BadScript{"0 touch 0 began 1 2\n1 touch 0 began 1 2",
                  "line 2 \"1 touch 0 began 1 2\": finger 0 is already down (since line 1)"},
        BadScript{
            "0 tap 1 2\n1 touch 0 began 3 4",
            "line 2 \"1 touch 0 began 3 4\": finger 0 already has an event in frame 1 (line 1)"},
        BadScript{"0 drag 0 0 0 10 10 5\n2 touch 0 moved 5 5",
                  "line 2 \"2 touch 0 moved 5 5\": finger 0 is held by the gesture on line 1 until "
                  "it ends"},
        BadScript{"0 hold 0 1 2 1",
                  "line 1 \"0 hold 0 1 2 1\": the frame count '1' is out of range 2..100000000"},
        BadScript{"5 key a down\n3 key a up",
                  "line 2 \"3 key a up\": frame 3 comes after frame 5: lines are in frame order"},
        BadScript{"0 key hyper down", "line 1 \"0 key hyper down\": unknown key 'hyper'"},
        BadScript{"0 key a press", "line 1 \"0 key a press\": expected down or up, got 'press'"},
        BadScript{"0 mouse 3 down 1 2",
                  "line 1 \"0 mouse 3 down 1 2\": the mouse button '3' is out of range 0..2"},
        BadScript{"0 text", "line 1 \"0 text\": expected the typed text after \"text\""},
        BadScript{"0 text \xff", "line 1 \"0 text \xff\": the line is not UTF-8 text"},
        BadScript{
            "0 jump 1",
            "line 1 \"0 jump 1\": unknown event 'jump' (touch, tap, hold, drag, mouse, mousemove, "
            "scroll, axis, key, text)"}));

}  // namespace
