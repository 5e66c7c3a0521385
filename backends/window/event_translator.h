// Turns SDL events into the engine's FrameInput, the one input seam the headless runner
// fills too, so a window's clicks, touches and keys reach the game as the same touches,
// mouse and keys a script gives.
//  - Phones (android, ios): the left mouse button is finger 0 and sends no mouse buttons;
//    while it is down, holding Ctrl or the right button adds finger 1 mirrored about the
//    window's centre (pinch and turn with a mouse). Desktop: the mouse stays a mouse.
//  - Real touch screens give real fingers (the lowest free ids); SDL's mouse events made
//    up from touches are ignored.
//  - A finger that goes down and up between two frames is seen as began in one frame and
//    ended in the next, as a finger always is.
//  - Held virtual fingers (key and pad bindings) join by key each frame; one not held in
//    a frame ends there.
// Positions are pixels of the window, origin bottom-left, y up.
#pragma once

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/device/device.h"
#include "engine/input/input.h"

union SDL_Event;

namespace zep::sdl {

// SDL scancode to the engine's key; Key::None for keys the game has no name for.
Key keyFromScancode(int scancode);

class EventTranslator {
 public:
  EventTranslator(Platform platform, int width, int height);

  void handle(const SDL_Event& e);
  // A finger held by a binding this frame (key: the binding's own number).
  void holdVirtual(std::uint64_t key, glm::vec2 position);
  // This frame's input; then the state moves on to the next frame.
  void fill(FrameInput& out, float deltaTime);

  bool quitRequested() const { return quit_; }
  bool fullscreenToggleRequested() const { return toggleFullscreen_; }
  void clearFullscreenToggle() { toggleFullscreen_ = false; }
  int width() const { return width_; }
  int height() const { return height_; }
  void setSize(int width, int height);
  bool keyHeld(Key k) const { return held_[static_cast<size_t>(k)]; }
  // Presses since the last fill: a key or pad button that went down (and up again) between
  // two frames still counts once for every time it went down.
  int keyPresses(Key k) const { return keyPresses_[static_cast<size_t>(k)]; }
  int padPresses(int button) const {
    return button >= 0 && button < kPadButtons ? padPresses_[static_cast<size_t>(button)] : 0;
  }
  // Whether a binding's finger is still on the screen (held, or ending this frame).
  bool hasVirtual(std::uint64_t key) const;

 private:
  enum class Source : std::uint8_t { Mouse, Mirror, Screen, Virtual };
  struct Finger {
    Source source;
    std::int64_t key;  // SDL finger id, or binding key
    int id;
    glm::vec2 position;
    TouchPhase phase;
    bool endPending = false;  // went up in the frame it began
    bool heldThisFrame = true;
  };
  glm::vec2 toScreen(int x, int y) const;
  Finger* find(Source s, std::int64_t key);
  void down(Source s, std::int64_t key, glm::vec2 p);
  void move(Source s, std::int64_t key, glm::vec2 p);
  void up(Source s, std::int64_t key);
  int freeId() const;
  void updateMirror();

  Platform platform_;
  bool mouseIsFinger_;
  int width_, height_;
  std::vector<Finger> fingers_;
  glm::vec2 mouse_{0, 0};
  bool leftDown_ = false, rightDown_ = false;
  std::vector<MouseButtonEvent> mouseEvents_;
  std::vector<KeyEvent> keyEvents_;
  std::vector<bool> held_ = std::vector<bool>(static_cast<size_t>(Key::Count), false);
  static constexpr int kPadButtons = 32;  // above SDL's count of game-controller buttons
  std::array<std::uint8_t, static_cast<size_t>(Key::Count)> keyPresses_{};
  std::array<std::uint8_t, kPadButtons> padPresses_{};
  std::string text_;
  float scroll_ = 0;
  bool quit_ = false, toggleFullscreen_ = false;
};

}  // namespace zep::sdl
