/*
 * Turns one frame of raw device input into state the game can query. beginFrame comes first: it
 * rebuilds touches, edges, scroll, axes and text, while held buttons and keys carry over from
 * frame to frame. The withhold methods then trim that state before the game reads it, and
 * withheldFingers_ remembers across frames which fingers were taken. holdKey adds holds from the
 * game beside the keyboard's, and key and axis read the two together.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace zep {
namespace {

constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);

// Indexed by Key; the order must follow the enumeration.
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "",     "a",      "b",      "c",         "d",      "e",   "f",    "g",     "h",
    "i",    "j",      "k",      "l",         "m",      "n",   "o",    "p",     "q",
    "r",    "s",      "t",      "u",         "v",      "w",   "x",    "y",     "z",
    "0",    "1",      "2",      "3",         "4",      "5",   "6",    "7",     "8",
    "9",    "space",  "return", "backspace", "escape", "tab", "left", "right", "up",
    "down", "lshift", "rshift", "lctrl",     "rctrl",  "f1",  "f2",   "f3",    "f4",
    "f5",   "f6",     "f7",     "f8",        "f9",     "f10", "f11",  "f12",
};
// A missing name shifts "f12" out of its slot and stops the build; two names swapped in the middle
// would still compile, so check the order when editing.
static_assert(kKeyNames[static_cast<size_t>(Key::F12)] == "f12",
              "key names out of step with the Key enumeration");

constexpr float kMouseAxisScale = 0.1f;

// Applies one frame's press/release events to held state and this frame's edges. A repeated
// press while held, or a release while up, is no edge, so a backend that forwards key
// repeat does not produce extra presses.
void applyEdge(bool down, bool& held, bool& wentDown, bool& wentUp) {
  // A press and a release in the same frame set both edges, so a quick tap is not lost even though
  // `held` ends up false.
  if (down) {
    if (!held) wentDown = true;
    held = true;
  } else {
    if (held) wentUp = true;
    held = false;
  }
}

}  // namespace

std::string_view keyName(Key key) {
  const auto index = static_cast<size_t>(key);
  return index < kKeyCount ? kKeyNames[index] : std::string_view{};
}

Key keyFromName(std::string_view name) {
  // Unused slots and Key::None have an empty name, so an empty query is answered here and the
  // search starts at 1.
  if (name.empty()) return Key::None;
  for (size_t i = 1; i < kKeyCount; ++i) {
    if (kKeyNames[i] == name) return static_cast<Key>(i);
  }
  return Key::None;
}

Input::Input() {
  // Room for a busy frame up front; the vectors only ever grow after this.
  touches_.reserve(10);
  previousTouches_.reserve(10);
  keyEvents_.reserve(16);
  mouseEvents_.reserve(8);
  axes_.reserve(8);
  withheldFingers_.reserve(10);
}

void Input::beginFrame(const FrameInput& frame) {
  // Last frame's touches become the reference for this frame's deltas; swapping keeps
  // both buffers' capacity.
  std::swap(previousTouches_, touches_);
  touches_.assign(frame.touches.begin(), frame.touches.end());
  for (Touch& t : touches_) {
    t.deltaPosition = {0, 0};
    // Finger ids are reused, so a new touch must not be measured against an older one with the
    // same id. A touch with no match below also keeps the zero delta.
    if (t.phase == TouchPhase::Began) continue;
    for (const Touch& p : previousTouches_) {
      if (p.fingerId == t.fingerId) {
        t.deltaPosition = t.position - p.position;
        break;
      }
    }
  }

  // Copied once the deltas are filled in and before any withhold call can trim touches_.
  allTouches_.assign(touches_.begin(), touches_.end());

  // The first frame has no earlier position: a pointer starting at (640, 360) would otherwise read
  // as a jump of that size from the origin.
  mouseDelta_ = firstFrame_ ? glm::vec2(0, 0) : frame.mousePosition - mousePosition_;
  mousePosition_ = frame.mousePosition;
  // Only the edges are cleared; mouseHeld_ must survive, because a button held without new events
  // sends nothing to restore it.
  mouseDown_.fill(false);
  mouseUp_.fill(false);
  mouseEvents_.assign(frame.mouseEvents.begin(), frame.mouseEvents.end());
  for (const MouseButtonEvent& e : mouseEvents_) {
    // An unknown button changes no state, which keeps the index within the arrays, but its event
    // stays in mouseEvents_.
    if (e.button < 0 || e.button >= static_cast<int>(mouseHeld_.size())) continue;
    const auto b = static_cast<size_t>(e.button);
    applyEdge(e.down, mouseHeld_[b], mouseDown_[b], mouseUp_[b]);
  }
  scroll_ = frame.scroll;

  keyDown_.fill(false);
  keyUp_.fill(false);
  keyEvents_.assign(frame.keyEvents.begin(), frame.keyEvents.end());
  for (const KeyEvent& e : keyEvents_) {
    const auto k = static_cast<size_t>(e.key);
    if (e.key == Key::None || k >= kKeyCount) continue;
    applyEdge(e.down, keyHeld_[k], keyDown_[k], keyUp_[k]);
  }

  // Copy-assign into existing entries so their name buffers are reused.
  axisCount_ = frame.axes.size();
  // Grows but never shrinks. After a frame with three axes, a frame with one leaves two stale
  // entries, so readers must stop at axisCount_.
  if (axes_.size() < axisCount_) axes_.resize(axisCount_);
  for (size_t i = 0; i < axisCount_; ++i) {
    axes_[i].name.assign(frame.axes[i].name);
    axes_[i].value = frame.axes[i].value;
  }

  text_.assign(frame.text);
  screenWidth_ = frame.screenWidth;
  screenHeight_ = frame.screenHeight;
  firstFrame_ = false;
}

// Held buttons and keys, the pointer position and the named axis values are left alone. With
// touches_ emptied, the next beginFrame has no reference for a finger still down, so its delta
// restarts at zero.
void Input::withholdThisFrame() {
  touches_.clear();
  allTouches_.clear();
  mouseDelta_ = {0, 0};
  mouseDown_.fill(false);
  mouseUp_.fill(false);
  mouseEvents_.clear();
  scroll_ = 0;
  keyDown_.fill(false);
  keyUp_.fill(false);
  keyEvents_.clear();
  text_.clear();
}

void Input::withholdForOverlay() {
  for (const Touch& t : touches_) {
    auto it = std::find(withheldFingers_.begin(), withheldFingers_.end(), t.fingerId);
    const bool lifting = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
    // A lifting finger is forgotten and one still down is listed once, so the list holds no
    // duplicates and a reused id does not inherit an old entry.
    if (lifting && it != withheldFingers_.end()) withheldFingers_.erase(it);
    if (!lifting && it == withheldFingers_.end()) withheldFingers_.push_back(t.fingerId);
  }
  touches_.clear();
  // Only the press edge goes; mouseHeld_ and mouseUp_ stay, so a release can still be seen.
  mouseDown_.fill(false);
}

// A finger is judged where it goes down and keeps that verdict until it lifts: one that began
// outside the areas may slide over them and still reach the game. Touch and pointer positions are
// flipped to GUI pixels for the test, so at a screen height of 720 a y of 700 becomes 20.
void Input::withholdTouchesOn(std::span<const Rect> guiAreas) {
  auto covered = [&](glm::vec2 p) {
    for (const Rect& r : guiAreas)
      if (r.contains(toGui(p))) return true;
    return false;
  };
  auto withheld = [&](int finger) {
    return std::find(withheldFingers_.begin(), withheldFingers_.end(), finger);
  };
  size_t kept = 0;
  for (size_t i = 0; i < touches_.size(); ++i) {
    const Touch t = touches_[i];
    auto it = withheld(t.fingerId);
    if (t.phase == TouchPhase::Began) {
      // A finger id comes back for a new touch: it is judged afresh where it goes down.
      if (it != withheldFingers_.end()) withheldFingers_.erase(it);
      if (covered(t.position)) {
        withheldFingers_.push_back(t.fingerId);
        // push_back may move the vector's storage, so the iterator is taken again.
        it = withheldFingers_.end() - 1;
      } else {
        it = withheldFingers_.end();
      }
    }
    if (it != withheldFingers_.end()) {
      // The lifting touch is itself still withheld by the `continue`; only later touches with this
      // id are free of the entry.
      if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled)
        withheldFingers_.erase(it);
      continue;
    }
    // Kept touches slide down over the withheld ones in their original order; `kept` never passes
    // `i`, so no unread touch is overwritten.
    touches_[kept++] = t;
  }
  touches_.resize(kept);

  if (guiAreas.empty() || !covered(mousePosition_)) return;
  mouseDown_.fill(false);
  // Release events stay, so whoever saw an earlier press also sees it end.
  std::erase_if(mouseEvents_, [](const MouseButtonEvent& e) { return e.down; });
}

bool Input::mouseButton(int button) const {
  return button >= 0 && button < 3 && mouseHeld_[static_cast<size_t>(button)];
}
bool Input::mouseButtonDown(int button) const {
  return button >= 0 && button < 3 && mouseDown_[static_cast<size_t>(button)];
}
bool Input::mouseButtonUp(int button) const {
  return button >= 0 && button < 3 && mouseUp_[static_cast<size_t>(button)];
}

bool Input::key(Key k) const {
  const auto i = static_cast<size_t>(k);
  return i < kKeyCount && (keyHeld_[i] || keyHeldByGame_[i] > 0);
}

void Input::holdKey(Key k, bool held) {
  const auto i = static_cast<size_t>(k);
  if (k == Key::None || i >= kKeyCount) return;
  std::uint8_t& count = keyHeldByGame_[i];
  // Letting go without a hold is ignored, since 0 - 1 would wrap to 255 and leave the key stuck;
  // the next line stops 255 from wrapping to 0.
  if (!held && count == 0) return;
  if (held && count == 255) return;
  count = static_cast<std::uint8_t>(held ? count + 1 : count - 1);
  // An edge belongs only to the step from 0 to 1 or from 1 to 0, with the keyboard not holding the
  // key. Two buttons sharing a key count 1, 2, 1, 0: down shows at the first step, up at the last.
  if (keyHeld_[i] || count != (held ? 1 : 0)) return;  // no change in whether it is held
  if (held)
    keyDown_[i] = true;
  else
    keyUp_[i] = true;
}
bool Input::keyDown(Key k) const {
  const auto i = static_cast<size_t>(k);
  return i < kKeyCount && keyDown_[i];
}
bool Input::keyUp(Key k) const {
  const auto i = static_cast<size_t>(k);
  return i < kKeyCount && keyUp_[i];
}

float Input::axis(std::string_view name) const {
  // The last value given for the axis this frame wins over the derived one.
  for (size_t i = axisCount_; i > 0; --i) {
    // Scanning from the end lets a later duplicate of the name win, and the count keeps stale
    // entries out.
    if (axes_[i - 1].name == name) return axes_[i - 1].value;
  }
  if (name == "Mouse X") return mouseDelta_.x * kMouseAxisScale;
  if (name == "Mouse Y") return mouseDelta_.y * kMouseAxisScale;
  if (name == "Mouse ScrollWheel") return scroll_ * kMouseAxisScale;
  if (name == "Horizontal") {
    const bool right = key(Key::Right) || key(Key::D);
    const bool left = key(Key::Left) || key(Key::A);
    // Opposite keys cancel: both held gives 1 - 1 = 0. Because key() is used, holds made through
    // holdKey steer too.
    return static_cast<float>(right) - static_cast<float>(left);
  }
  if (name == "Vertical") {
    const bool up = key(Key::Up) || key(Key::W);
    const bool down = key(Key::Down) || key(Key::S);
    return static_cast<float>(up) - static_cast<float>(down);
  }
  return 0.0f;
}

}  // namespace zep
