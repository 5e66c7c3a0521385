// Input of one frame: touches, pointer, mouse buttons, scroll, keys, named axes, typed text
// and the screen size. A backend (or the scripted runner, or a test) fills a `FrameInput`;
// `Input` turns it into the queries the game makes. Positions are screen pixels, origin
// bottom-left, y up.
#pragma once

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/rect.h"

namespace zep {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0, 0};
  glm::vec2 deltaPosition{0, 0};  // movement since the previous frame (0 when it began)
  TouchPhase phase = TouchPhase::Began;
};

enum class Key : std::uint8_t {
  None,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  Space,
  Return,
  Backspace,
  Escape,
  Tab,
  Left,
  Right,
  Up,
  Down,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

// Script and report names: "a".."z", "0".."9", "space", "return", "backspace", "escape",
// "tab", "left", "right", "up", "down", "lshift", "rshift", "lctrl", "rctrl", "f1".."f12".
std::string_view keyName(Key key);
Key keyFromName(std::string_view name);  // Key::None when unknown

struct KeyEvent {
  Key key = Key::None;
  bool down = true;
};
struct MouseButtonEvent {
  int button = 0;  // 0 left, 1 right, 2 middle
  bool down = true;
};
struct AxisValue {
  std::string name;
  float value = 0;
};

// What a backend hands the App for one frame.
struct FrameInput {
  float deltaTime = 1.0f / 60.0f;  // unscaled seconds since the previous frame
  int screenWidth = 1280, screenHeight = 720;
  std::vector<Touch> touches;  // phases as the device reports; deltas are filled in by Input
  glm::vec2 mousePosition{0, 0};
  std::vector<MouseButtonEvent> mouseEvents;
  float scroll = 0;
  std::vector<KeyEvent> keyEvents;
  std::vector<AxisValue> axes;  // values set for named axes this frame (overrides)
  std::string text;             // typed text
};

class Input {
 public:
  Input();

  // Called once per frame by the App, before anything reads input.
  void beginFrame(const FrameInput& frame);
  // Takes this frame's touches, presses, typing and scrolling away from the game, as when
  // something covers the whole screen; what is held stays held. The App calls it after it
  // has queued the GUI's events, so the GUI still sees them.
  void withholdThisFrame();
  // Takes from the game the touches that begin on one of `guiAreas` (GUI pixels, top-left
  // origin) for as long as those fingers stay down, and presses of the pointer there, as a
  // view laid over the game (a banner) takes them on a phone. Called every frame, with no
  // areas too, so a finger taken keeps being withheld until it lifts.
  void withholdTouchesOn(std::span<const Rect> guiAreas);
  // Takes every touch and pointer press of this frame from the game, as an overlay that is
  // up over it (the pause screen, a results panel, a tutorial) takes them. Fingers down now
  // stay withheld until they lift, so a finger that went down on the overlay does not drive
  // a control once the overlay goes. Keys are left alone: the overlay may answer them.
  void withholdForOverlay();

  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& touch(int index) const { return touches_[static_cast<size_t>(index)]; }
  std::span<const Touch> touches() const { return touches_; }
  // This frame's touches before an overlay took them from the game: what the overlay's own
  // elements read. A full-screen advert takes these too.
  std::span<const Touch> allTouches() const { return allTouches_; }

  glm::vec2 mousePosition() const { return mousePosition_; }
  glm::vec2 mouseDelta() const { return mouseDelta_; }
  bool mouseButton(int button) const;      // held
  bool mouseButtonDown(int button) const;  // went down this frame
  bool mouseButtonUp(int button) const;    // went up this frame
  float scrollDelta() const { return scroll_; }

  bool key(Key key) const;      // held
  bool keyDown(Key key) const;  // went down this frame
  bool keyUp(Key key) const;    // went up this frame

  // Holds or lets go of a key from the game itself, as an on-screen button standing for a
  // keyboard combination does on a phone. Holds are counted (two buttons may share an
  // enable key); the key reads as held while the keyboard or any game hold holds it, and
  // its down and up edges show for the rest of this frame when that changes.
  void holdKey(Key key, bool held);

  // Named axes: "Mouse X" / "Mouse Y" (pointer movement in pixels × 0.1), "Mouse ScrollWheel"
  // (scroll × 0.1), "Horizontal" / "Vertical" (arrow keys and a/d, w/s: -1, 0 or 1). A value
  // set for the axis in this frame's input wins; unknown names read 0.
  float axis(std::string_view name) const;

  std::string_view typedText() const { return text_; }
  const std::vector<KeyEvent>& keyEvents() const { return keyEvents_; }
  const std::vector<MouseButtonEvent>& mouseEvents() const { return mouseEvents_; }

  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  // A screen point (origin bottom-left, y up) in GUI pixels (origin top-left, y down).
  glm::vec2 toGui(glm::vec2 screenPoint) const {
    return {screenPoint.x, static_cast<float>(screenHeight_) - screenPoint.y};
  }

 private:
  std::vector<Touch> touches_;
  std::vector<Touch> previousTouches_;
  std::vector<Touch> allTouches_;
  glm::vec2 mousePosition_{0, 0}, mouseDelta_{0, 0};
  bool firstFrame_ = true;
  std::vector<int> withheldFingers_;  // fingers that went down on a covered area
  std::array<bool, 3> mouseHeld_{}, mouseDown_{}, mouseUp_{};
  float scroll_ = 0;
  std::array<bool, static_cast<size_t>(Key::Count)> keyHeld_{}, keyDown_{}, keyUp_{};
  std::array<std::uint8_t, static_cast<size_t>(Key::Count)> keyHeldByGame_{};
  std::vector<AxisValue> axes_;  // first axisCount_ entries are this frame's; the rest keep
  size_t axisCount_ = 0;         // their string buffers so later frames allocate nothing
  std::vector<KeyEvent> keyEvents_;
  std::vector<MouseButtonEvent> mouseEvents_;
  std::string text_;
  int screenWidth_ = 1280, screenHeight_ = 720;
};

}  // namespace zep
