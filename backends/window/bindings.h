// Key and game-pad bindings: each turns a key or pad control into a finger held on a named
// on-screen control, so touch-only game components work with a keyboard or a pad. One
// binding a line; `#` starts a comment:
//
//   hold INPUT @PATH              a finger on the centre of the screen element of the
//                                 active object whose path ends with PATH, while held
//   axis NAME INPUT [VALUE]       while INPUT is held, the virtual axis NAME reads VALUE
//                                 (default 1); a pad stick or trigger gives its own value
//   wheel NAME CX CY R DEGREES    while axis NAME is off centre, a finger on the circle of
//                                 radius R about (CX, CY) turns from its top by up to
//                                 DEGREES (clockwise for a positive axis), as a hand would
//
// INPUT is key:NAME (the input-script key names: up, space, a …) or pad:NAME (SDL's game
// controller names: a, b, x, y, start, dpup, leftshoulder …, and the axes leftx, lefty,
// rightx, righty, lefttrigger, righttrigger; an axis held as a button counts past half way).
// Positions are screen pixels from the bottom-left, each a sum of terms: a number of
// pixels, or a number followed by w or h (that fraction of the screen's width or height):
// "0.278h+8". The defaults ship as content/bindings/default.bindings; a player's own file,
// $XDG_CONFIG_HOME/zepholt/bindings (else ~/.config/zepholt/bindings), replaces them whole
// when every line of it is good.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"
#include "engine/scene_io/quoted_input.h"

namespace zep {
class App;
}

namespace zep::sdl {

class EventTranslator;

struct BindingInput {
  enum class Kind : std::uint8_t { Key, PadButton, PadAxis };
  Kind kind = Kind::Key;
  int code = 0;  // zep::Key, SDL_GameControllerButton or SDL_GameControllerAxis
};

// A screen coordinate: pixels + w * width + h * height.
struct ScreenLength {
  float pixels = 0, w = 0, h = 0;
  float at(int width, int height) const {
    return pixels + w * static_cast<float>(width) + h * static_cast<float>(height);
  }
};

struct Binding {
  enum class Kind : std::uint8_t { Hold, Axis, Wheel };
  Kind kind = Kind::Hold;
  BindingInput input;
  std::string path;  // hold: the control's object path
  std::string axis;  // axis and wheel: the virtual axis
  float value = 1;   // axis: the value while held
  ScreenLength cx, cy, radius;
  float degrees = 0;
  int line = 0;
};

// What the pad and keyboard hold now; the window reads SDL, tests set it by hand.
struct HeldInputs {
  const EventTranslator* keys = nullptr;
  std::vector<bool> padButtons;  // by SDL_GameControllerButton
  std::vector<float> padAxes;    // by SDL_GameControllerAxis, -1..1 (triggers 0..1)
  bool keyHeld(Key k) const;
  int presses(const BindingInput& in) const;  // went down since the last frame
};

class Bindings {
 public:
  // Throws BindingError on the first bad line.
  static Bindings parse(std::string_view text);
  // The defaults, replaced by the player's file when it exists and is good; a bad user
  // file is reported on `report` (file, line number, reason) and the defaults stay.
  static Bindings load(const std::string& defaultsPath, const std::string& userPath,
                       std::string& report);
  // $XDG_CONFIG_HOME/zepholt/bindings, else ~/.config/zepholt/bindings; empty if neither.
  static std::string userPath();

  const std::vector<Binding>& all() const { return bindings_; }

  // Once a frame, before the input is filled: holds the bound fingers.
  void apply(App& app, const HeldInputs& held, EventTranslator& out);

 private:
  float axisValue(std::string_view name, const HeldInputs& held) const;
  float inputValue(const BindingInput& in, const HeldInputs& held) const;

  std::vector<Binding> bindings_;
  std::vector<float> wheelAngles_;  // per binding: the turning finger's bearing, degrees
  std::vector<int> pendingTaps_;    // per binding: presses not yet given a finger of their own
  void applyHold(size_t i, const Binding& b, App& app, const HeldInputs& held,
                 EventTranslator& out);
};

class BindingError : public std::runtime_error {
 public:
  // The reason quotes the file's own words: escaped and cut as scene messages are.
  BindingError(int line, const std::string& reason)
      : std::runtime_error("line " + std::to_string(line) + ": " + quotedInput(reason, 240)),
        line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

}  // namespace zep::sdl
