#include "backends/runner/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>

#include "engine/scene_io/quoted_input.h"

namespace zep {

namespace {
// A reason is our text around at most a few quoted words of the line.
constexpr size_t kQuotedReasonChars = 240;
}  // namespace

// The message echoes the script's own line and words (its reasons quote them): escaped and
// cut as scene messages are, so control bytes never reach a terminal and a huge line never
// makes a huge message.
ScriptError::ScriptError(int line, std::string lineText, std::string reason)
    : std::runtime_error(line > 0 ? "line " + std::to_string(line) + " \"" + quotedInput(lineText) +
                                        "\": " + quotedInput(reason, kQuotedReasonChars)
                                  : quotedInput(reason, kQuotedReasonChars)),
      line_(line),
      lineText_(std::move(lineText)),
      reason_(std::move(reason)) {}

namespace {

// Far beyond any run (a day at 1,000 frames a second) and small enough that frame
// arithmetic never overflows an int.
constexpr int kMaxFrame = 100'000'000;

bool isSpace(char c) { return c == ' ' || c == '\t'; }

bool validUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    unsigned min = 0, cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    }
    if ((c & 0xE0) == 0xC0) {
      n = 1;
      cp = c & 0x1F;
      min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      n = 2;
      cp = c & 0x0F;
      min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      n = 3;
      cp = c & 0x07;
      min = 0x10000;
    } else
      return false;
    if (i + n >= s.size()) return false;
    for (size_t k = 1; k <= n; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n + 1;
  }
  return true;
}

struct Token {
  std::string_view text;
  size_t end;  // offset just past the token in the line
};

// Tokens up to a comment ("#" at the start of a token).
std::vector<Token> tokenize(std::string_view line) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isSpace(line[i])) ++i;
    if (i >= line.size() || line[i] == '#') break;
    const size_t start = i;
    while (i < line.size() && !isSpace(line[i])) ++i;
    out.push_back({line.substr(start, i - start), i});
  }
  return out;
}

class LineParser {
 public:
  LineParser(int number, std::string_view text, std::vector<Token> tokens)
      : number_(number), text_(text), tokens_(std::move(tokens)) {}

  [[noreturn]] void fail(const std::string& reason) const {
    throw ScriptError(number_, std::string(text_), reason);
  }
  size_t count() const { return tokens_.size(); }
  std::string_view token(size_t i) const { return tokens_[i].text; }
  size_t tokenEnd(size_t i) const { return tokens_[i].end; }

  void expectCount(size_t n, const char* form) const {
    if (tokens_.size() != n)
      fail(std::string(tokens_.size() < n ? "missing values" : "too many values") +
           ": expected \"" + form + "\"");
  }

  int integer(size_t i, const char* what, int min, int max) const {
    const std::string_view t = token(i);
    int v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec == std::errc::result_out_of_range ||
        (r.ec == std::errc() && r.ptr == t.data() + t.size() && (v < min || v > max)))
      fail(std::string(what) + " '" + std::string(t) + "' is out of range " + std::to_string(min) +
           ".." + std::to_string(max));
    if (r.ec != std::errc() || r.ptr != t.data() + t.size())
      fail(std::string(what) + " '" + std::string(t) + "' is not a whole number");
    return v;
  }

  float number(size_t i, const char* what) const {
    const std::string_view t = token(i);
    float v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v))
      fail(std::string(what) + " '" + std::string(t) + "' is not a number");
    return v;
  }

  glm::vec2 point(size_t i) const { return {number(i, "x"), number(i + 1, "y")}; }

  bool downUp(size_t i) const {
    if (token(i) == "down") return true;
    if (token(i) == "up") return false;
    fail("expected down or up, got '" + std::string(token(i)) + "'");
  }

 private:
  int number_;
  std::string_view text_;
  std::vector<Token> tokens_;
};

constexpr std::pair<std::string_view, TouchPhase> kPhases[] = {
    {"began", TouchPhase::Began},
    {"moved", TouchPhase::Moved},
    {"stationary", TouchPhase::Stationary},
    {"ended", TouchPhase::Ended},
    {"cancelled", TouchPhase::Cancelled}};

bool phaseFromName(std::string_view s, TouchPhase& out) {
  for (const auto& [name, phase] : kPhases)
    if (name == s) {
      out = phase;
      return true;
    }
  return false;
}

}  // namespace

std::string_view touchPhaseName(TouchPhase phase) {
  for (const auto& [name, p] : kPhases)
    if (p == phase) return name;
  return "?";
}

const std::string& InputScript::lineText(int line) const {
  static const std::string none;
  return line >= 1 && static_cast<size_t>(line) <= lines_.size()
             ? lines_[static_cast<size_t>(line) - 1]
             : none;
}

InputScript InputScript::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string unreadable = "the input script '" + path + "' cannot be read";
  if (!in) throw ScriptError(0, {}, unreadable);
  // Read through the stream itself so that a read error (a folder opens, but reading it
  // fails) marks it bad, instead of looking like an empty script.
  std::string text;
  char chunk[4096];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
    text.append(chunk, static_cast<size_t>(in.gcount()));
  if (in.bad()) throw ScriptError(0, {}, unreadable);
  return parse(text);
}

namespace {

// What the lines of a script have said so far: its finger steps (and which came from
// explicit "touch" lines, which may not interrupt a gesture), its other events, the lines
// themselves, and the last frame anything happens in.
struct ScriptParts {
  std::vector<TouchStep> touches;
  std::vector<bool> explicitStep;
  std::vector<ScriptEvent> events;
  std::vector<std::string> lines;
  int lastFrame = -1;
};

// One line's event, added to the parts; the line's frame and verb are read already.
class LineReader {
 public:
  LineReader(ScriptParts& parts, const LineParser& p, int number, int frame, std::string_view raw)
      : parts_(parts), p_(p), number_(number), frame_(frame), raw_(raw) {}

  void read(std::string_view verb) {
    if (verb == "touch")
      touch();
    else if (verb == "tap")
      tap();
    else if (verb == "hold")
      hold();
    else if (verb == "drag")
      drag();
    else if (verb == "mouse")
      mouse();
    else if (verb == "mousemove") {
      p_.expectCount(4, "F mousemove X Y");
      event(ScriptEvent::Kind::MouseMove).position = p_.point(2);
    } else if (verb == "scroll") {
      p_.expectCount(3, "F scroll DY");
      event(ScriptEvent::Kind::Scroll).value = p_.number(2, "the scroll amount");
    } else if (verb == "axis")
      axis();
    else if (verb == "key")
      key();
    else if (verb == "text")
      typed();
    else
      p_.fail("unknown event '" + std::string(verb) +
              "' (touch, tap, hold, drag, mouse, mousemove, scroll, axis, key, text)");
  }

 private:
  TouchStep& step(int f, int finger, TouchPhase phase, bool isExplicit) {
    TouchStep& s = parts_.touches.emplace_back();
    s.frame = f;
    s.finger = finger;
    s.phase = phase;
    s.line = number_;
    parts_.explicitStep.push_back(isExplicit);
    parts_.lastFrame = std::max(parts_.lastFrame, f);
    return s;
  }
  ScriptEvent& event(ScriptEvent::Kind kind) {
    ScriptEvent& e = parts_.events.emplace_back();
    e.kind = kind;
    e.frame = frame_;
    e.line = number_;
    parts_.lastFrame = std::max(parts_.lastFrame, frame_);
    return e;
  }
  // A gesture lasts at least two frames: began and ended cannot share one.
  int span(size_t i) const { return p_.integer(i, "the frame count", 2, kMaxFrame); }

  void touch() {
    p_.expectCount(6, "F touch ID PHASE X Y");
    const int id = p_.integer(2, "the finger id", 0, 1000);
    TouchPhase phase;
    if (!phaseFromName(p_.token(3), phase))
      p_.fail("unknown phase '" + std::string(p_.token(3)) +
              "' (began, moved, stationary, ended, cancelled)");
    step(frame_, id, phase, true).position = p_.point(4);
  }
  void tap() {
    if (p_.count() == 3 && p_.token(2).starts_with('@')) {
      const std::string_view path = p_.token(2).substr(1);
      if (path.empty()) p_.fail("expected an object path after '@'");
      step(frame_, 0, TouchPhase::Began, false).element = std::string(path);
    } else {
      p_.expectCount(4, "F tap X Y\" or \"F tap @PATH");
      step(frame_, 0, TouchPhase::Began, false).position = p_.point(2);
    }
    step(frame_ + 1, 0, TouchPhase::Ended, false).hasPosition = false;
  }
  void hold() {
    p_.expectCount(6, "F hold ID X Y N");
    const int id = p_.integer(2, "the finger id", 0, 1000);
    const glm::vec2 at = p_.point(3);
    const int n = span(5);
    step(frame_, id, TouchPhase::Began, false).position = at;
    step(frame_ + n - 1, id, TouchPhase::Ended, false).position = at;
  }
  void drag() {
    p_.expectCount(8, "F drag ID X0 Y0 X1 Y1 N");
    const int id = p_.integer(2, "the finger id", 0, 1000);
    const glm::vec2 from = p_.point(3), to = p_.point(5);
    const int n = span(7);
    TouchStep& began = step(frame_, id, TouchPhase::Began, false);
    began.position = from;
    began.drag = true;
    began.dragTo = to;
    began.dragFrames = n;
    step(frame_ + n - 1, id, TouchPhase::Ended, false).position = to;
  }
  void mouse() {
    p_.expectCount(6, "F mouse BUTTON down|up X Y");
    ScriptEvent& e = event(ScriptEvent::Kind::MouseButton);
    e.button = p_.integer(2, "the mouse button", 0, 2);
    e.down = p_.downUp(3);
    e.position = p_.point(4);
  }
  void axis() {
    if (p_.count() < 4) p_.expectCount(4, "F axis NAME VALUE");
    // Axis names may contain spaces ("Mouse X"): everything between verb and value.
    ScriptEvent& e = event(ScriptEvent::Kind::Axis);
    e.value = p_.number(p_.count() - 1, "the axis value");
    std::string name;
    for (size_t i = 2; i + 1 < p_.count(); ++i)
      name += (i > 2 ? " " : "") + std::string(p_.token(i));
    e.text = std::move(name);
  }
  void key() {
    p_.expectCount(4, "F key NAME down|up");
    const Key key = keyFromName(p_.token(2));
    if (key == Key::None) p_.fail("unknown key '" + std::string(p_.token(2)) + "'");
    ScriptEvent& e = event(ScriptEvent::Kind::Key);
    e.key = key;
    e.down = p_.downUp(3);
  }
  void typed() {
    // The rest of the line after one separator, kept as typed ("#" included).
    std::string_view rest = raw_.substr(p_.tokenEnd(1));
    if (!rest.empty()) rest.remove_prefix(1);
    if (rest.empty()) p_.fail("expected the typed text after \"text\"");
    event(ScriptEvent::Kind::Text).text = std::string(rest);
  }

  ScriptParts& parts_;
  const LineParser& p_;
  const int number_, frame_;
  const std::string_view raw_;
};

// Reads every line into the parts, in order; lines must come in frame order.
void readLines(std::string_view text, ScriptParts& parts) {
  int previousFrame = 0;
  int number = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    const size_t nl = text.find('\n', pos);
    std::string_view raw =
        text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    ++number;
    parts.lines.emplace_back(raw);
    if (!validUtf8(raw)) throw ScriptError(number, std::string(raw), "the line is not UTF-8 text");

    LineParser p(number, raw, tokenize(raw));
    if (p.count() == 0) continue;
    if (p.count() < 2) p.fail("expected a frame number and an event");
    const int frame = p.integer(0, "the frame", 0, kMaxFrame);
    if (frame < previousFrame)
      p.fail("frame " + std::to_string(frame) + " comes after frame " +
             std::to_string(previousFrame) + ": lines are in frame order");
    previousFrame = frame;
    LineReader(parts, p, number, frame, raw).read(p.token(1));
  }
}

// The order of the finger steps by frame (lines of one frame keep their order).
std::vector<size_t> byFrame(const std::vector<TouchStep>& touches) {
  std::vector<size_t> order(touches.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return touches[a].frame < touches[b].frame; });
  return order;
}

// Each finger's story, in frame order: one event a frame, down before it moves or lifts,
// and a gesture's finger left alone by explicit lines until the gesture ends.
void checkFingers(const ScriptParts& parts, const std::vector<size_t>& order) {
  struct State {
    bool down = false;
    int since = 0;       // line that put it down
    int owner = 0;       // line of the tap/hold/drag that owns it, 0 when explicit
    int lastFrame = -1;  // frame of its latest step
    int lastLine = 0;
  };
  std::map<int, State> fingers;
  for (size_t i : order) {
    const TouchStep& s = parts.touches[i];
    State& f = fingers[s.finger];
    auto fail = [&](const std::string& reason) {
      throw ScriptError(s.line, parts.lines[static_cast<size_t>(s.line) - 1], reason);
    };
    const std::string finger = "finger " + std::to_string(s.finger);
    if (f.lastFrame == s.frame)
      fail(finger + " already has an event in frame " + std::to_string(s.frame) + " (line " +
           std::to_string(f.lastLine) + ")");
    if (s.phase == TouchPhase::Began) {
      if (f.down) fail(finger + " is already down (since line " + std::to_string(f.since) + ")");
      f.down = true;
      f.since = s.line;
      f.owner = parts.explicitStep[i] ? 0 : s.line;
    } else {
      if (!f.down) fail(finger + " is not down in frame " + std::to_string(s.frame));
      if (parts.explicitStep[i] && f.owner != 0)
        fail(finger + " is held by the gesture on line " + std::to_string(f.owner) +
             " until it ends");
      if (s.phase == TouchPhase::Ended || s.phase == TouchPhase::Cancelled) f.down = false;
    }
    f.lastFrame = s.frame;
    f.lastLine = s.line;
  }
}

}  // namespace

InputScript InputScript::parse(std::string_view text) {
  // Editors on some systems open UTF-8 files with a byte-order mark; it is not part of
  // the first line's frame number.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  ScriptParts parts;
  readLines(text, parts);
  const std::vector<size_t> order = byFrame(parts.touches);
  checkFingers(parts, order);

  InputScript script;
  script.touches_.reserve(order.size());
  for (size_t i : order) script.touches_.push_back(std::move(parts.touches[i]));
  script.events_ = std::move(parts.events);
  script.lines_ = std::move(parts.lines);
  script.lastFrame_ = parts.lastFrame;
  return script;
}

void ScriptPlayer::fill(int frame, FrameInput& out, const ElementLocator& locate) {
  // Fingers that ended or were cancelled last frame are gone; the rest stay, stationary,
  // unless a drag moves them.
  fingers_.beginFrame();
  for (const Drag& d : drags_) {
    const int k = frame - d.began->frame;
    const float t = static_cast<float>(k) / static_cast<float>(d.began->dragFrames - 1);
    fingers_.set(d.finger, TouchPhase::Moved,
                 d.began->position + (d.began->dragTo - d.began->position) * t);
  }

  const auto& steps = script_->touches();
  while (touchCursor_ < steps.size() && steps[touchCursor_].frame < frame) ++touchCursor_;
  for (; touchCursor_ < steps.size() && steps[touchCursor_].frame == frame; ++touchCursor_) {
    const TouchStep& s = steps[touchCursor_];
    if (s.phase == TouchPhase::Began) {
      glm::vec2 at = s.position;
      if (!s.element.empty()) {
        std::optional<glm::vec2> found = locate ? locate(s.element) : std::nullopt;
        if (!found)
          throw ScriptError(
              s.line, script_->lineText(s.line),
              "no screen element on object '" + s.element + "' in frame " + std::to_string(frame));
        at = *found;
      }
      fingers_.set(s.finger, TouchPhase::Began, at);
      if (s.drag) drags_.push_back({s.finger, &s});
      continue;
    }
    fingers_.set(s.finger, s.phase, s.hasPosition ? std::optional(s.position) : std::nullopt);
    if (s.phase == TouchPhase::Ended || s.phase == TouchPhase::Cancelled)
      std::erase_if(drags_, [&](const Drag& d) { return d.finger == s.finger; });
  }
  fingers_.write(out.touches);

  out.mouseEvents.clear();
  out.keyEvents.clear();
  out.axes.clear();
  out.text.clear();
  out.scroll = 0;
  const auto& events = script_->events();
  while (eventCursor_ < events.size() && events[eventCursor_].frame < frame) ++eventCursor_;
  for (; eventCursor_ < events.size() && events[eventCursor_].frame == frame; ++eventCursor_) {
    const ScriptEvent& e = events[eventCursor_];
    switch (e.kind) {
      case ScriptEvent::Kind::MouseButton:
        mouse_ = e.position;
        out.mouseEvents.push_back({e.button, e.down});
        break;
      case ScriptEvent::Kind::MouseMove: mouse_ = e.position; break;
      case ScriptEvent::Kind::Scroll: out.scroll += e.value; break;
      case ScriptEvent::Kind::Axis: {
        auto it = std::find_if(out.axes.begin(), out.axes.end(),
                               [&](const AxisValue& a) { return a.name == e.text; });
        if (it != out.axes.end())
          it->value = e.value;
        else
          out.axes.push_back({e.text, e.value});
        break;
      }
      case ScriptEvent::Kind::Key: out.keyEvents.push_back({e.key, e.down}); break;
      case ScriptEvent::Kind::Text: out.text += e.text; break;
    }
  }
  out.mousePosition = mouse_;
}

}  // namespace zep
