// Input scripts for headless runs: one event per line, in frame order, turned into each
// frame's FrameInput. Frames count from 0; an event at frame f is seen by the input of
// frame f. Positions are screen pixels, origin bottom-left, y up.
//
//   F touch ID PHASE X Y        PHASE: began moved stationary ended cancelled
//   F tap X Y | F tap @PATH     finger 0 began at F, ended at F+1 (@PATH: the centre of the
//                               screen element on that object, found in frame F)
//   F hold ID X Y N             began at F, stationary, ended at F+N-1
//   F drag ID X0 Y0 X1 Y1 N     began at F at (X0, Y0), moved in equal steps, ended at F+N-1
//   F mouse BUTTON down|up X Y  F mousemove X Y     F scroll DY
//   F axis NAME VALUE           F key NAME down|up   F text STRING (the rest of the line)
//
// `#` starts a comment (except inside a text line's string); blank lines are ignored. A
// finger held without events stays where it was, stationary. The parser checks every
// line and each finger's story (no began while down, nothing for a finger that is not
// down, nothing explicit while a tap, hold or drag owns it) and refuses the first fault
// with its line number and text. This module does not run frames; see headless_runner.h.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "backends/runner/finger_pad.h"
#include "engine/input/input.h"

namespace zep {

// A phase as scripts name it ("began", "moved", "stationary", "ended", "cancelled").
std::string_view touchPhaseName(TouchPhase phase);

class ScriptError : public std::runtime_error {
 public:
  // line 0: the script as a whole (it could not be read).
  ScriptError(int line, std::string lineText, std::string reason);
  int line() const { return line_; }
  const std::string& lineText() const { return lineText_; }
  const std::string& reason() const { return reason_; }

 private:
  int line_;
  std::string lineText_, reason_;
};

// One finger's event in one frame.
struct TouchStep {
  int frame = 0;
  int finger = 0;
  TouchPhase phase = TouchPhase::Began;
  bool hasPosition = true;  // false: where the finger already is
  glm::vec2 position{0, 0};
  std::string element;  // began at the centre of this object's screen element
  // A drag's began step: the finger moves in equal steps until its ended step.
  bool drag = false;
  glm::vec2 dragTo{0, 0};
  int dragFrames = 0;
  int line = 0;
};

// Everything else a line can say for one frame.
struct ScriptEvent {
  enum class Kind { MouseButton, MouseMove, Scroll, Axis, Key, Text };
  Kind kind = Kind::MouseMove;
  int frame = 0;
  int line = 0;
  int button = 0;
  bool down = true;
  glm::vec2 position{0, 0};
  float value = 0;  // scroll DY, axis value
  Key key = Key::None;
  std::string text;  // axis name, typed text
};

class InputScript {
 public:
  static InputScript parse(std::string_view text);  // throws ScriptError
  static InputScript load(const std::string& path);

  const std::vector<TouchStep>& touches() const { return touches_; }  // by frame, then line
  const std::vector<ScriptEvent>& events() const { return events_; }  // by frame, then line
  // The last frame any event lands in (a tap's ended frame included); -1 when empty.
  int lastFrame() const { return lastFrame_; }
  const std::string& lineText(int line) const;

 private:
  std::vector<TouchStep> touches_;
  std::vector<ScriptEvent> events_;
  std::vector<std::string> lines_;
  int lastFrame_ = -1;
};

// Plays a script frame by frame into FrameInput.
class ScriptPlayer {
 public:
  // The centre of the screen element on the object at `path`, if there is one now.
  using ElementLocator = std::function<std::optional<glm::vec2>(std::string_view path)>;

  explicit ScriptPlayer(const InputScript& script) : script_(&script) {}

  // Fills frame `frame`'s touches, mouse, scroll, keys, axes and text; frame size and time
  // are the caller's. Frames are played in order from 0. Throws ScriptError when a tap's
  // element is not on screen in its frame.
  void fill(int frame, FrameInput& out, const ElementLocator& locate);

 private:
  struct Drag {
    int finger;
    const TouchStep* began;  // the began step of the drag in progress
  };
  const InputScript* script_;
  FingerPad fingers_;
  std::vector<Drag> drags_;
  size_t touchCursor_ = 0, eventCursor_ = 0;
  glm::vec2 mouse_{0, 0};
};

}  // namespace zep
