/*
 * Reads binding text into a list of bindings and, once a frame, turns the held keys and pad
 * controls into virtual fingers for the event translator. Loading parses the default file, then
 * lets a player's file that parses take its place; a parse error travels as an exception and ends
 * up as a line of the report. Each frame, hold bindings look for their control in the live scene,
 * while wheel bindings read an axis summed from the axis bindings of the same name. A binding's
 * index in the list is also its finger's id and its slot in the per-binding state, so the three
 * must stay in step.
 */
#include "backends/window/bindings.h"

#include <SDL.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "backends/window/event_translator.h"
#include "engine/app/app.h"
#include "engine/ui/ui_image.h"

namespace zep::sdl {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kWheelDeadZone = 0.05f;
constexpr float kWheelStep = 12.0f;  // degrees a frame: the bearing the wheel reads stays smooth

// Accepts a token only if the whole of it is one finite number: from_chars would stop happily at
// the "x" of "12x" and would also take "inf" or "nan". It takes no leading plus sign either.
bool number(std::string_view t, float& v) {
  if (t.empty()) return false;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  return r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(v);
}

// The words are views into the line, so the text being parsed must outlive them; whatever a
// binding keeps is copied into a string.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

BindingInput parseInput(std::string_view t, int line) {
  BindingInput in;
  if (t.starts_with("key:")) {
    in.kind = BindingInput::Kind::Key;
    const Key k = keyFromName(t.substr(4));
    if (k == Key::None) throw BindingError(line, "unknown key '" + std::string(t.substr(4)) + "'");
    in.code = static_cast<int>(k);
    return in;
  }
  if (t.starts_with("pad:")) {
    const std::string name(t.substr(4));
    // Buttons are tried before axes. Both lookups need a null-terminated name, hence the copy of
    // the view.
    const auto button = SDL_GameControllerGetButtonFromString(name.c_str());
    if (button != SDL_CONTROLLER_BUTTON_INVALID) {
      in.kind = BindingInput::Kind::PadButton;
      in.code = button;
      return in;
    }
    const auto axis = SDL_GameControllerGetAxisFromString(name.c_str());
    if (axis != SDL_CONTROLLER_AXIS_INVALID) {
      in.kind = BindingInput::Kind::PadAxis;
      in.code = axis;
      return in;
    }
    throw BindingError(line, "unknown pad control '" + name + "'");
  }
  throw BindingError(line, "expected key:NAME or pad:NAME, got '" + std::string(t) + "'");
}

// Adds up terms split at '+'. "0.25h+8" puts 0.25 in h and 8 in pixels, which is 258 on a screen
// 1000 high. A subtraction is written as a negative term: "1w+-20" is 780 on a screen 800 wide,
// while "1w-20" is refused as a number.
ScreenLength parseLength(std::string_view t, int line) {
  ScreenLength out;
  const std::string whole(t);
  while (!t.empty()) {
    const size_t plus = t.find('+', 1);
    std::string_view term = t.substr(0, plus);
    t = plus == std::string_view::npos ? std::string_view{} : t.substr(plus + 1);
    float* into = &out.pixels;
    if (term.ends_with('w') || term.ends_with('h')) {
      into = term.back() == 'w' ? &out.w : &out.h;
      term.remove_suffix(1);
    }
    float v = 0;
    if (!number(term, v))
      throw BindingError(line, "expected a screen position such as 0.25h+8, got '" + whole + "'");
    *into += v;
  }
  return out;
}

// Whether the object's path from the root ends with `path` ("Controls/Gas").
bool pathEndsWith(const SceneObject& o, std::string_view path) {
  // Compares whole names from the last part of the path upwards, so "Controls/Gas" needs an object
  // named exactly Gas whose parent is named exactly Controls. Running out of parents before the
  // path is used up is no match.
  const SceneObject* at = &o;
  while (!path.empty()) {
    if (!at) return false;
    const size_t slash = path.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (at->name() != last) return false;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
    at = at->parent();
  }
  return true;
}

// Depth-first search for the first match in child order. An inactive object hides its whole
// subtree, and a matching object without an enabled image does not end the search: its children
// are still tried.
const UiImage* findControl(const SceneObject& o, std::string_view path) {
  if (!o.activeInHierarchy()) return nullptr;
  if (pathEndsWith(o, path))
    if (const auto* image = o.getComponent<UiImage>(); image && image->isActiveAndEnabled())
      return image;
  for (const auto& c : o.children())
    if (const UiImage* found = findControl(*c, path)) return found;
  return nullptr;
}

}  // namespace

bool HeldInputs::keyHeld(Key k) const { return keys && keys->keyHeld(k); }

// A pad axis has no press events to count, so a hold bound to one works from its level alone.
int HeldInputs::presses(const BindingInput& in) const {
  if (!keys) return 0;
  switch (in.kind) {
    case BindingInput::Kind::Key: return keys->keyPresses(static_cast<Key>(in.code));
    case BindingInput::Kind::PadButton: return keys->padPresses(in.code);
    case BindingInput::Kind::PadAxis: return 0;
  }
  return 0;
}

Bindings Bindings::parse(std::string_view text) {
  Bindings b;
  int lineNo = 0;
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    ++lineNo;
    if (const size_t hash = line.find('#'); hash != std::string_view::npos)
      line = line.substr(0, hash);
    // Only spaces and tabs separate words, so the carriage return of a CRLF file would otherwise
    // stick to the last word and spoil a name or number.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto w = words(line);
    if (w.empty()) continue;
    Binding bd;
    bd.line = lineNo;
    if (w[0] == "hold") {
      // A bare '@' is refused because an empty path would match any object.
      if (w.size() != 3 || !w[2].starts_with('@') || w[2].size() < 2)
        throw BindingError(lineNo, "expected: hold INPUT @PATH");
      bd.kind = Binding::Kind::Hold;
      bd.input = parseInput(w[1], lineNo);
      bd.path = std::string(w[2].substr(1));
    } else if (w[0] == "axis") {
      if (w.size() != 3 && w.size() != 4)
        throw BindingError(lineNo, "expected: axis NAME INPUT [VALUE]");
      bd.kind = Binding::Kind::Axis;
      bd.axis = std::string(w[1]);
      bd.input = parseInput(w[2], lineNo);
      // With three words the value keeps its default of 1.
      if (w.size() == 4 && (!number(w[3], bd.value) || std::fabs(bd.value) > 1))
        throw BindingError(
            lineNo, "an axis value is a number from -1 to 1, got '" + std::string(w[3]) + "'");
    } else if (w[0] == "wheel") {
      if (w.size() != 6) throw BindingError(lineNo, "expected: wheel NAME CX CY R DEGREES");
      bd.kind = Binding::Kind::Wheel;
      bd.axis = std::string(w[1]);
      bd.cx = parseLength(w[2], lineNo);
      bd.cy = parseLength(w[3], lineNo);
      bd.radius = parseLength(w[4], lineNo);
      if (!number(w[5], bd.degrees) || bd.degrees <= 0 || bd.degrees > 3600)
        throw BindingError(lineNo,
                           "a wheel turns by 0 to 3600 degrees, got '" + std::string(w[5]) + "'");
    } else {
      throw BindingError(lineNo,
                         "unknown binding '" + std::string(w[0]) + "' (hold, axis or wheel)");
    }
    b.bindings_.push_back(std::move(bd));
  }
  // Both lists are indexed like bindings_ and need one entry for each binding. 90 degrees is the
  // top of the wheel's circle, where a turn begins.
  b.wheelAngles_.assign(b.bindings_.size(), 90.0f);
  b.pendingTaps_.assign(b.bindings_.size(), 0);
  return b;
}

std::string Bindings::userPath() {
  // A relative XDG_CONFIG_HOME is invalid and ignored, as the base-directory rules ask.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
    return std::string(xdg) + "/zepholt/bindings";
  if (const char* home = std::getenv("HOME"); home && home[0])
    return std::string(home) + "/.config/zepholt/bindings";
  return {};
}

namespace {
// False means the file could not be opened. An empty file counts as read, so an empty player's
// file replaces the defaults with no bindings at all.
bool readFile(const std::string& path, std::string& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::ostringstream s;
  s << f.rdbuf();
  out = s.str();
  return true;
}
}  // namespace

Bindings Bindings::load(const std::string& defaultsPath, const std::string& userPath,
                        std::string& report) {
  // Stays an empty set if the default file is absent or bad; the player's file is still tried
  // after that.
  Bindings defaults;
  std::string text;
  if (readFile(defaultsPath, text)) {
    try {
      defaults = parse(text);
    } catch (const BindingError& e) {
      report += "bindings: " + defaultsPath + ": " + e.what() + "\n";
    }
  }
  if (userPath.empty() || !readFile(userPath, text)) return defaults;
  try {
    return parse(text);
  } catch (const BindingError& e) {
    report += "bindings: " + userPath + ": " + e.what() + "; the default bindings stay\n";
    return defaults;
  }
}

// Brings each input to one scale: 0 or 1 for keys and buttons, the raw position for an axis. The
// bounds checks matter because the pad lists start out empty; a control beyond their end reads as
// not held.
float Bindings::inputValue(const BindingInput& in, const HeldInputs& held) const {
  const auto index = static_cast<size_t>(in.code);
  switch (in.kind) {
    case BindingInput::Kind::Key: return held.keyHeld(static_cast<Key>(in.code)) ? 1.0f : 0.0f;
    case BindingInput::Kind::PadButton:
      return index < held.padButtons.size() && held.padButtons[index] ? 1.0f : 0.0f;
    case BindingInput::Kind::PadAxis:
      return index < held.padAxes.size() ? held.padAxes[index] : 0.0f;
  }
  return 0;
}

// Sums the bindings of this name, so opposite keys with values -1 and 1 cancel out, and clamps so
// that a key and a stick together cannot exceed full deflection. A pad axis is scaled by its value
// (0.5 with value -1 gives -0.5); a key or button gives its value outright.
float Bindings::axisValue(std::string_view name, const HeldInputs& held) const {
  float v = 0;
  for (const auto& b : bindings_) {
    if (b.kind != Binding::Kind::Axis || b.axis != name) continue;
    const float in = inputValue(b.input, held);
    v += b.input.kind == BindingInput::Kind::PadAxis ? in * b.value : (in > 0 ? b.value : 0.0f);
  }
  return std::clamp(v, -1.0f, 1.0f);
}

// Every press gets a finger of its own that is down for at least one frame, even when the
// key went down and up again between two frames, so taps on a control count each press:
// three quick taps on the gear-up key are three gear changes. A press that comes while the
// binding's finger is still down lifts that finger and waits for the next frame.
void Bindings::applyHold(size_t i, const Binding& b, App& app, const HeldInputs& held,
                         EventTranslator& out) {
  constexpr int kMostPending = 8;
  int& pending = pendingTaps_[i];
  // Beyond eight waiting presses the rest are dropped, which bounds how long taps play on after
  // the player stops.
  pending = std::min(pending + held.presses(b.input), kMostPending);
  const bool down = inputValue(b.input, held) > 0.5f;
  bool hold = false;
  // Three taps within one frame, key already up: the finger goes down and leaves two pending,
  // lifts on the next frame, goes down again leaving one, and so on, touching on frames 1, 3 and
  // 5. Without the lifted frame between them the taps would merge into one long touch.
  if (out.hasVirtual(i)) {
    hold = down && pending == 0;
  } else if (pending > 0 || down) {
    hold = true;
    // The press is spent before the control is looked up, so taps made while the control is hidden
    // are lost instead of firing when it appears. A key still held then does put the finger down.
    if (pending > 0) --pending;
  }
  if (!hold) return;
  for (const auto& root : app.roots())
    if (const UiImage* control = findControl(*root, b.path)) {
      // The centre is worked out anew each frame, so the finger follows a control that moves or a
      // screen that changes size.
      out.holdVirtual(i, control->screenRect(out.width(), out.height()).center());
      return;
    }
}

// Axis bindings do nothing here by themselves; they count only through the wheels that read their
// name.
void Bindings::apply(App& app, const HeldInputs& held, EventTranslator& out) {
  const int w = out.width(), h = out.height();
  for (size_t i = 0; i < bindings_.size(); ++i) {
    const Binding& b = bindings_[i];
    if (b.kind == Binding::Kind::Hold) {
      applyHold(i, b, app, held, out);
    } else if (b.kind == Binding::Kind::Wheel) {
      float& bearing = wheelAngles_[i];
      const float v = axisValue(b.axis, held);
      // No finger is held on this path, and the reset bearing makes the next turn start from the
      // top again.
      if (std::fabs(v) <= kWheelDeadZone) {
        bearing = 90.0f;  // let go: the wheel springs back by itself
        continue;
      }
      // Bearings run anticlockwise from the right, so subtracting turns clockwise for a positive
      // axis. With 120 degrees and a full axis the target is -30, reached from 90 in ten steps of
      // 12; the step is per frame, whatever the frame's length.
      const float target = 90.0f - v * b.degrees;
      bearing += std::clamp(target - bearing, -kWheelStep, kWheelStep);
      const float a = bearing * kPi / 180.0f;
      const float r = b.radius.at(w, h);
      out.holdVirtual(i, {b.cx.at(w, h) + r * std::cos(a), b.cy.at(w, h) + r * std::sin(a)});
    }
  }
}

}  // namespace zep::sdl
