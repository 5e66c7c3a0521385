#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <set>

#include "support/alloc_counter.h"

namespace zep {
namespace {

Touch touch(int id, glm::vec2 position, TouchPhase phase) {
  Touch t;
  t.fingerId = id;
  t.position = position;
  t.phase = phase;
  t.deltaPosition = {999, 999};  // whatever the backend left here is recomputed
  return t;
}

glm::vec2 deltaOf(const Input& input, int fingerId) {
  for (const Touch& t : input.touches()) {
    if (t.fingerId == fingerId) return t.deltaPosition;
  }
  ADD_FAILURE() << "no touch with finger " << fingerId;
  return {};
}

TEST(Input, TouchDeltasFollowFingerIdsAcrossFrames) {
  Input input;
  FrameInput frame;
  frame.touches = {touch(0, {10, 10}, TouchPhase::Began), touch(1, {100, 100}, TouchPhase::Began)};
  input.beginFrame(frame);
  EXPECT_EQ(deltaOf(input, 0), glm::vec2(0, 0));
  EXPECT_EQ(deltaOf(input, 1), glm::vec2(0, 0));

  // Reported in the other order: matching is by finger id, not by index.
  frame.touches = {touch(1, {110, 95}, TouchPhase::Moved), touch(0, {13, 14}, TouchPhase::Moved)};
  input.beginFrame(frame);
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.touch(0).fingerId, 1);
  EXPECT_EQ(deltaOf(input, 0), glm::vec2(3, 4));
  EXPECT_EQ(deltaOf(input, 1), glm::vec2(10, -5));

  // A finger with no predecessor has no delta; a new touch under a reused id neither.
  frame.touches = {touch(0, {13, 14}, TouchPhase::Stationary),
                   touch(2, {50, 50}, TouchPhase::Moved), touch(1, {0, 0}, TouchPhase::Began)};
  input.beginFrame(frame);
  EXPECT_EQ(deltaOf(input, 0), glm::vec2(0, 0));
  EXPECT_EQ(deltaOf(input, 2), glm::vec2(0, 0));
  EXPECT_EQ(deltaOf(input, 1), glm::vec2(0, 0));

  frame.touches = {touch(2, {52, 49}, TouchPhase::Ended)};
  input.beginFrame(frame);
  EXPECT_EQ(deltaOf(input, 2), glm::vec2(2, -1));

  frame.touches.clear();
  input.beginFrame(frame);
  EXPECT_EQ(input.touchCount(), 0);
}

// A view over the bottom strip (GUI rows 680..720 of a 720-high screen, screen y 0..40)
// takes the fingers that go down on it until they lift, and pointer presses on it; a finger
// that went down beside it keeps reaching the game when it slides over it.
TEST(Input, TouchesThatBeginOnACoveredAreaAreWithheldUntilTheyLift) {
  Input input;
  const Rect strip[] = {{0, 680, 1280, 40}};
  FrameInput frame;
  frame.screenWidth = 1280;
  frame.screenHeight = 720;
  auto fingers = [&] {
    std::set<int> ids;
    for (const Touch& t : input.touches()) ids.insert(t.fingerId);
    return ids;
  };
  frame.touches = {touch(0, {100, 20}, TouchPhase::Began), touch(1, {100, 300}, TouchPhase::Began)};
  input.beginFrame(frame);
  input.withholdTouchesOn(strip);
  EXPECT_EQ(fingers(), std::set<int>{1});

  // Finger 0 slides up off the strip, finger 1 slides onto it: still 1 only, even once the
  // strip has gone.
  frame.touches = {touch(0, {100, 200}, TouchPhase::Moved), touch(1, {100, 10}, TouchPhase::Moved)};
  input.beginFrame(frame);
  input.withholdTouchesOn({});
  EXPECT_EQ(fingers(), std::set<int>{1});

  frame.touches = {touch(0, {100, 200}, TouchPhase::Ended)};
  input.beginFrame(frame);
  input.withholdTouchesOn(strip);
  EXPECT_EQ(input.touchCount(), 0);

  // The same finger id going down again off the strip is the game's.
  frame.touches = {touch(0, {100, 200}, TouchPhase::Began)};
  input.beginFrame(frame);
  input.withholdTouchesOn(strip);
  EXPECT_EQ(fingers(), std::set<int>{0});

  // A press of the pointer on the strip is withheld; one beside it is not.
  frame.touches.clear();
  frame.mousePosition = {640, 5};
  frame.mouseEvents = {{0, true}};
  input.beginFrame(frame);
  input.withholdTouchesOn(strip);
  EXPECT_FALSE(input.mouseButtonDown(0));
  EXPECT_TRUE(input.mouseEvents().empty());
  frame.mouseEvents = {{0, false}};
  input.beginFrame(frame);
  frame.mousePosition = {640, 300};
  frame.mouseEvents = {{0, true}};
  input.beginFrame(frame);
  input.withholdTouchesOn(strip);
  EXPECT_TRUE(input.mouseButtonDown(0));
}

TEST(Input, MouseButtonEdgesAndDelta) {
  struct Step {
    std::vector<MouseButtonEvent> events;
    bool held, down, up;
  };
  const Step steps[] = {
      {{{0, true}}, true, true, false},
      {{}, true, false, false},
      {{{0, true}}, true, false, false},  // a repeated press while held is no new edge
      {{{0, false}}, false, false, true},
      {{{0, true}, {0, false}}, false, true, true},  // a click inside one frame
      {{}, false, false, false},
      {{{0, false}}, false, false, false},  // release without a press
  };
  Input input;
  FrameInput frame;
  frame.mousePosition = {200, 300};
  int index = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "frame " << index++);
    frame.mouseEvents = s.events;
    frame.mouseEvents.push_back({1, true});  // another button does not disturb the left one
    input.beginFrame(frame);
    EXPECT_EQ(input.mouseButton(0), s.held);
    EXPECT_EQ(input.mouseButtonDown(0), s.down);
    EXPECT_EQ(input.mouseButtonUp(0), s.up);
    EXPECT_TRUE(input.mouseButton(1));
  }
  EXPECT_FALSE(input.mouseButton(3));
  EXPECT_FALSE(input.mouseButton(-1));

  // The first frame has no previous position, so no delta.
  Input fresh;
  frame.mouseEvents.clear();
  fresh.beginFrame(frame);
  EXPECT_EQ(fresh.mouseDelta(), glm::vec2(0, 0));
  frame.mousePosition = {205, 290};
  fresh.beginFrame(frame);
  EXPECT_EQ(fresh.mouseDelta(), glm::vec2(5, -10));
  EXPECT_EQ(fresh.mousePosition(), glm::vec2(205, 290));
  fresh.beginFrame(frame);
  EXPECT_EQ(fresh.mouseDelta(), glm::vec2(0, 0));
}

TEST(Input, KeyEdgesIncludingPressAndReleaseInOneFrame) {
  Input input;
  FrameInput frame;
  frame.keyEvents = {{Key::W, true}, {Key::Space, true}, {Key::Space, false}, {Key::None, true}};
  input.beginFrame(frame);
  EXPECT_TRUE(input.key(Key::W));
  EXPECT_TRUE(input.keyDown(Key::W));
  EXPECT_FALSE(input.keyUp(Key::W));
  EXPECT_FALSE(input.key(Key::Space));
  EXPECT_TRUE(input.keyDown(Key::Space));
  EXPECT_TRUE(input.keyUp(Key::Space));
  EXPECT_FALSE(input.key(Key::None));
  EXPECT_EQ(input.keyEvents().size(), 4u);

  frame.keyEvents = {{Key::W, true}};  // auto-repeat from the backend
  input.beginFrame(frame);
  EXPECT_TRUE(input.key(Key::W));
  EXPECT_FALSE(input.keyDown(Key::W));
  EXPECT_FALSE(input.keyDown(Key::Space));
  EXPECT_FALSE(input.keyUp(Key::Space));

  frame.keyEvents = {{Key::W, false}, {Key::W, true}};  // released and pressed again
  input.beginFrame(frame);
  EXPECT_TRUE(input.key(Key::W));
  EXPECT_TRUE(input.keyDown(Key::W));
  EXPECT_TRUE(input.keyUp(Key::W));

  frame.keyEvents.clear();
  frame.text = "ab";
  frame.screenWidth = 640;
  frame.screenHeight = 480;
  frame.scroll = -2;
  input.beginFrame(frame);
  EXPECT_TRUE(input.key(Key::W));
  EXPECT_FALSE(input.keyDown(Key::W));
  EXPECT_TRUE(input.keyEvents().empty());
  EXPECT_EQ(input.typedText(), "ab");
  EXPECT_EQ(input.screenWidth(), 640);
  EXPECT_EQ(input.screenHeight(), 480);
  EXPECT_EQ(input.scrollDelta(), -2);
}

TEST(Input, AxesFromKeysPointerAndOverrides) {
  Input input;
  FrameInput frame;
  frame.mousePosition = {100, 100};
  input.beginFrame(frame);

  struct Case {
    std::vector<Key> held;
    float horizontal, vertical;
  };
  const Case cases[] = {
      {{}, 0, 0},
      {{Key::Right}, 1, 0},
      {{Key::A}, -1, 0},
      {{Key::Left, Key::D}, 0, 0},
      {{Key::Right, Key::D}, 1, 0},  // two keys for one direction do not add up
      {{Key::W, Key::Left}, -1, 1},
      {{Key::Down, Key::S}, 0, -1},
  };
  for (const Case& c : cases) {
    Input keys;
    frame.keyEvents.clear();
    for (Key k : c.held) frame.keyEvents.push_back({k, true});
    keys.beginFrame(frame);
    const std::string_view first = c.held.empty() ? "none" : keyName(c.held[0]);
    EXPECT_EQ(keys.axis("Horizontal"), c.horizontal) << first;
    EXPECT_EQ(keys.axis("Vertical"), c.vertical) << first;
  }

  frame.keyEvents = {{Key::Right, true}};
  frame.mousePosition = {130, 80};
  frame.scroll = 3;
  input.beginFrame(frame);
  EXPECT_FLOAT_EQ(input.axis("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(input.axis("Mouse Y"), -2.0f);
  EXPECT_FLOAT_EQ(input.axis("Mouse ScrollWheel"), 0.3f);
  EXPECT_EQ(input.axis("Horizontal"), 1.0f);
  EXPECT_EQ(input.axis("Jump"), 0.0f);
  EXPECT_EQ(input.axis("horizontal"), 0.0f);  // names are exact

  // A scripted value wins, even a zero, and lasts only for its frame.
  frame.keyEvents.clear();
  frame.axes = {{"Horizontal", 0.0f}, {"Mouse X", 0.25f}, {"Steer", -0.5f}};
  input.beginFrame(frame);
  EXPECT_EQ(input.axis("Horizontal"), 0.0f);
  EXPECT_EQ(input.axis("Mouse X"), 0.25f);
  EXPECT_EQ(input.axis("Steer"), -0.5f);

  frame.axes = {{"Steer", 0.75f}};
  input.beginFrame(frame);
  EXPECT_EQ(input.axis("Horizontal"), 1.0f);  // Right is still held
  EXPECT_EQ(input.axis("Mouse X"), 0.0f);
  EXPECT_EQ(input.axis("Steer"), 0.75f);

  frame.axes.clear();
  input.beginFrame(frame);
  EXPECT_EQ(input.axis("Steer"), 0.0f);
}

TEST(Input, FramesAllocateNothingOnceWarm) {
  FrameInput busy;
  busy.touches = {touch(0, {1, 1}, TouchPhase::Began), touch(1, {2, 2}, TouchPhase::Began),
                  touch(2, {3, 3}, TouchPhase::Began)};
  busy.mouseEvents = {{0, true}, {0, false}, {2, true}};
  busy.keyEvents = {{Key::A, true}, {Key::B, true}, {Key::A, false}};
  // Names longer than the short-string buffer, so reuse of their storage matters.
  busy.axes = {{"Mouse ScrollWheel", 1}, {"A rather long axis name", 2}};
  busy.text = "typed text longer than a short string";
  const FrameInput quiet;

  Input input;
  input.beginFrame(busy);
  input.beginFrame(quiet);
  input.beginFrame(busy);

  test::AllocationCount count;
  float sink = 0;
  for (int i = 0; i < 10; ++i) {
    input.beginFrame(i % 2 ? busy : quiet);
    sink += input.axis("Mouse ScrollWheel") + input.axis("Horizontal");
  }
  EXPECT_EQ(count.allocations(), 0u);
  EXPECT_EQ(sink, 5.0f);  // five busy frames, each with its scripted scroll value
}

TEST(Input, KeyNamesRoundTrip) {
  struct Case {
    const char* name;
    Key key;
  };
  const Case cases[] = {
      {"a", Key::A},
      {"z", Key::Z},
      {"0", Key::Digit0},
      {"9", Key::Digit9},
      {"space", Key::Space},
      {"return", Key::Return},
      {"backspace", Key::Backspace},
      {"escape", Key::Escape},
      {"tab", Key::Tab},
      {"left", Key::Left},
      {"right", Key::Right},
      {"up", Key::Up},
      {"down", Key::Down},
      {"lshift", Key::LeftShift},
      {"rshift", Key::RightShift},
      {"lctrl", Key::LeftControl},
      {"rctrl", Key::RightControl},
      {"f1", Key::F1},
      {"f10", Key::F10},
      {"f12", Key::F12},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keyFromName(c.name), c.key) << c.name;
    EXPECT_EQ(keyName(c.key), c.name);
  }

  // Every key has its own name and reads back from it.
  std::set<std::string_view> names;
  for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
    const auto key = static_cast<Key>(i);
    ASSERT_FALSE(keyName(key).empty()) << i;
    EXPECT_TRUE(names.insert(keyName(key)).second) << keyName(key);
    EXPECT_EQ(keyFromName(keyName(key)), key);
  }

  for (const char* unknown : {"", "Space", "f13", "shift", "10", " a"}) {
    EXPECT_EQ(keyFromName(unknown), Key::None) << '"' << unknown << '"';
  }
  EXPECT_EQ(keyName(Key::None), "");
}

}  // namespace
}  // namespace zep
