/*
 * Gathers SDL events between frames into one list of fingers plus queues of mouse, key and text
 * input, then hands them over as a FrameInput. Events enter through handle() and bindings through
 * holdVirtual(); both change fingers by way of down(), move() and up(), which keep each phase
 * consistent. fill() closes the frame: it settles the mirrored and virtual fingers, copies the
 * state out, then ages the phases and empties the queues. Bindings must therefore be applied, and
 * press counts read, before fill() runs.
 */
#include "backends/window/event_translator.h"

#include <SDL.h>

#include <algorithm>

namespace zep::sdl {

namespace {
// Counted presses saturate: a frame never needs more than a handful.
void countPress(std::uint8_t& n) {
  if (n < 255) ++n;
}
}  // namespace

Key keyFromScancode(int sc) {
  // The range cases rely on both enums running in the same order without gaps: SDL_SCANCODE_C is
  // two past A, so it gives Key::A + 2.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
  // SDL places 0 after 9 in the digit row, so 0 can't join this range and has its own case below.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Digit1) + (sc - SDL_SCANCODE_1));
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
  switch (sc) {
    case SDL_SCANCODE_0: return Key::Digit0;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN: return Key::Return;
    case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_AC_BACK: return Key::Escape;  // a phone's back button
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftControl;
    case SDL_SCANCODE_RCTRL: return Key::RightControl;
    default: return Key::None;
  }
}

EventTranslator::EventTranslator(Platform platform, int width, int height)
    : platform_(platform),
      mouseIsFinger_(platform == Platform::Android || platform == Platform::IPhone),
      width_(width),
      height_(height) {
  fingers_.reserve(16);
  mouseEvents_.reserve(8);
  keyEvents_.reserve(16);
  text_.reserve(64);
}

// A size below 1 is raised to 1, so a window reporting 0 by 0 still gives a usable screen.
void EventTranslator::setSize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

// SDL counts y downwards from the top: in a window 720 high, y = 100 becomes 620.
glm::vec2 EventTranslator::toScreen(int x, int y) const {
  return {static_cast<float>(x), static_cast<float>(height_ - y)};
}

// Ended fingers stay listed until fill() drops them but are skipped here, so the same key can
// start a new finger in that frame. The pointer holds only until fingers_ grows or shrinks.
EventTranslator::Finger* EventTranslator::find(Source s, std::int64_t key) {
  for (auto& f : fingers_)
    if (f.source == s && f.key == key && f.phase != TouchPhase::Ended) return &f;
  return nullptr;
}

// Takes the lowest id no listed finger has: with 0 and 2 in use it gives 1. A finger that has
// ended keeps its id until fill() removes it, so no two touches in one frame share an id.
int EventTranslator::freeId() const {
  for (int id = 0;; ++id) {
    bool used = false;
    for (const auto& f : fingers_) used = used || f.id == id;
    if (!used) return id;
  }
}

void EventTranslator::down(Source s, std::int64_t key, glm::vec2 p) {
  if (find(s, key)) return;
  fingers_.push_back({s, key, freeId(), p, TouchPhase::Began});
}

void EventTranslator::move(Source s, std::int64_t key, glm::vec2 p) {
  Finger* f = find(s, key);
  if (!f || f->position == p) return;
  f->position = p;
  // A finger that moves in the frame it began stays Began with the newer position; otherwise the
  // game would never see it start.
  if (f->phase == TouchPhase::Stationary) f->phase = TouchPhase::Moved;
}

void EventTranslator::up(Source s, std::int64_t key) {
  Finger* f = find(s, key);
  if (!f) return;
  // Ending at once would overwrite Began before any frame had reported it, so the end is left for
  // fill() to apply afterwards.
  if (f->phase == TouchPhase::Began)
    f->endPending = true;
  else
    f->phase = TouchPhase::Ended;
}

void EventTranslator::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) setSize(e.window.data1, e.window.data2);
      break;
    case SDL_MOUSEMOTION:
      // Without this test a touch on a phone would count twice, as a Screen finger and as a Mouse
      // finger.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      mouse_ = toScreen(e.motion.x, e.motion.y);
      if (mouseIsFinger_) move(Source::Mouse, 0, mouse_);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const bool isDown = e.type == SDL_MOUSEBUTTONDOWN;
      // The position is taken before the press is handled, so a click with no motion before it
      // begins at the right place.
      mouse_ = toScreen(e.button.x, e.button.y);
      const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                         : e.button.button == SDL_BUTTON_RIGHT  ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
      if (button < 0) break;
      if (mouseIsFinger_) {
        if (button == 0) {
          leftDown_ = isDown;
          if (isDown)
            down(Source::Mouse, 0, mouse_);
          else
            up(Source::Mouse, 0);
        } else if (button == 1) {
          // Only noted here; updateMirror() acts on it at the next fill().
          rightDown_ = isDown;
        }
      } else {
        mouseEvents_.push_back({button, isDown});
      }
      break;
    }
    case SDL_MOUSEWHEEL: scroll_ += e.wheel.preciseY; break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives touches as fractions of the window with y down: at 1280 by 720, (0.25, 0.25)
      // becomes (320, 540).
      const glm::vec2 p{e.tfinger.x * static_cast<float>(width_),
                        (1.0f - e.tfinger.y) * static_cast<float>(height_)};
      const auto key = static_cast<std::int64_t>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) down(Source::Screen, key, p);
      if (e.type == SDL_FINGERMOTION) move(Source::Screen, key, p);
      if (e.type == SDL_FINGERUP) {
        // The lift can carry a newer position than the last motion, so it is stored before the
        // finger ends.
        move(Source::Screen, key, p);
        up(Source::Screen, key);
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is dropped, so a key held down counts as one press.
      if (e.key.repeat) break;
      const bool isDown = e.type == SDL_KEYDOWN;
      // F11 also maps to a Key below, so the game receives it as well as the toggle request.
      if (isDown && e.key.keysym.scancode == SDL_SCANCODE_F11) toggleFullscreen_ = true;
      const Key k = keyFromScancode(e.key.keysym.scancode);
      // Unmapped keys stop here, before the key is used as an index.
      if (k == Key::None) break;
      held_[static_cast<size_t>(k)] = isDown;
      keyEvents_.push_back({k, isDown});
      if (isDown) countPress(keyPresses_[static_cast<size_t>(k)]);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
      if (e.cbutton.button < kPadButtons) countPress(padPresses_[e.cbutton.button]);
      break;
    case SDL_TEXTINPUT: text_ += e.text.text; break;
    default: break;
  }
}

// Unlike find(), this counts Ended fingers too, so it stays true until the fill() that reports the
// end has removed the finger.
bool EventTranslator::hasVirtual(std::uint64_t key) const {
  for (const Finger& f : fingers_)
    if (f.source == Source::Virtual && f.key == static_cast<std::int64_t>(key)) return true;
  return false;
}

// Must be called again before each fill() for as long as the binding is held. A new finger starts
// with heldThisFrame set, so it survives its first fill().
void EventTranslator::holdVirtual(std::uint64_t key, glm::vec2 p) {
  const auto k = static_cast<std::int64_t>(key);
  if (Finger* f = find(Source::Virtual, k)) {
    f->heldThisFrame = true;
    move(Source::Virtual, k, p);
    return;
  }
  down(Source::Virtual, k, p);
}

// Runs once per fill(), after the frame's events, so the order of button, Ctrl and motion doesn't
// matter. At 1280 by 720 a mouse at (300, 200) puts the mirror at (980, 520). When the left
// button's finger is gone, the mirror ends too.
void EventTranslator::updateMirror() {
  if (!mouseIsFinger_) return;
  const Finger* first = find(Source::Mouse, 0);
  const bool ctrl =
      held_[static_cast<size_t>(Key::LeftControl)] || held_[static_cast<size_t>(Key::RightControl)];
  const bool want = first && (ctrl || rightDown_);
  const glm::vec2 mirrored{static_cast<float>(width_) - mouse_.x,
                           static_cast<float>(height_) - mouse_.y};
  Finger* m = find(Source::Mirror, 0);
  if (want && !m) down(Source::Mirror, 0, mirrored);
  if (want && m) move(Source::Mirror, 0, mirrored);
  if (!want && m) up(Source::Mirror, 0);
}

void EventTranslator::fill(FrameInput& out, float deltaTime) {
  updateMirror();
  // up() only changes phases and never resizes fingers_, so calling it inside this loop is sound.
  for (auto& f : fingers_)
    if (f.source == Source::Virtual && !f.heldThisFrame) up(Source::Virtual, f.key);

  out.deltaTime = deltaTime;
  out.screenWidth = width_;
  out.screenHeight = height_;
  out.mousePosition = mouse_;
  out.touches.clear();
  for (const auto& f : fingers_) out.touches.push_back({f.id, f.position, {0, 0}, f.phase});
  // Copied rather than moved, so the queues keep their reserved storage for the next frame.
  out.mouseEvents.assign(mouseEvents_.begin(), mouseEvents_.end());
  out.keyEvents.assign(keyEvents_.begin(), keyEvents_.end());
  out.text.assign(text_);
  out.scroll = scroll_;
  out.axes.clear();

  // On to the next frame: ended fingers go, the rest hold still until they move.
  std::erase_if(fingers_, [](const Finger& f) { return f.phase == TouchPhase::Ended; });
  // This comes after the erase so that an end set here lives until the next fill(). A tap within
  // one frame is reported Began, turned to Ended here, reported again, then erased.
  for (auto& f : fingers_) {
    f.phase = f.endPending ? TouchPhase::Ended : TouchPhase::Stationary;
    f.endPending = false;
    if (f.source == Source::Virtual) f.heldThisFrame = false;
  }
  // Only per-frame input is reset; held_, mouse_ and rightDown_ carry over because they describe
  // what is still down.
  mouseEvents_.clear();
  keyEvents_.clear();
  keyPresses_.fill(0);
  padPresses_.fill(0);
  text_.clear();
  scroll_ = 0;
}

}  // namespace zep::sdl
