/*
 * Turns each frame's input into script lines held in memory, and save writes them to disk after
 * the comment header. The pointer position is kept between record calls, so a move is found by
 * comparing with the previous frame, which is why frames must come in order.
 */
#include "backends/runner/input_recorder.h"

#include <charconv>
#include <fstream>

#include "backends/runner/input_script.h"

namespace zep {

namespace {

std::string point(glm::vec2 p) { return exactNumber(p.x) + " " + exactNumber(p.y); }

}  // namespace

std::string exactNumber(float value) {
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars adds no terminating zero, so the string's end comes from r.ptr.
  return std::string(buffer, r.ptr);
}

void InputRecorder::addComment(const std::string& line) { header_ += "# " + line + "\n"; }

void InputRecorder::record(int frame, const FrameInput& in) {
  const std::string f = std::to_string(frame) + " ";
  for (const Touch& t : in.touches) {
    // A stationary finger needs no line: the player keeps it where it was.
    if (t.phase == TouchPhase::Stationary) continue;
    text_ += f + "touch " + std::to_string(t.fingerId) + " " +
             std::string(touchPhaseName(t.phase)) + " " + point(t.position) + "\n";
  }
  // Button events carry the pointer's position; a move alone gets its own line.
  bool moved = in.mousePosition != mouse_;
  // A button line already places the pointer. Going from 0 0 to 5 5 with button 0 pressed in frame
  // 3 gives "3 mouse 0 down 5 5" and no mousemove line.
  for (const MouseButtonEvent& e : in.mouseEvents) {
    text_ += f + "mouse " + std::to_string(e.button) + (e.down ? " down " : " up ") +
             point(in.mousePosition) + "\n";
    moved = false;
  }
  if (moved) text_ += f + "mousemove " + point(in.mousePosition) + "\n";
  mouse_ = in.mousePosition;
  if (in.scroll != 0) text_ += f + "scroll " + exactNumber(in.scroll) + "\n";
  for (const AxisValue& a : in.axes)
    text_ += f + "axis " + a.name + " " + exactNumber(a.value) + "\n";
  for (const KeyEvent& k : in.keyEvents)
    if (k.key != Key::None)
      text_ += f + "key " + std::string(keyName(k.key)) + (k.down ? " down\n" : " up\n");
  if (!in.text.empty()) {
    // With no line break, cut is npos and substr keeps the whole text. "ab\ncd" is written as "ab"
    // and counted as skipped; text that starts with a break gets no line, since the script parser
    // rejects an empty one.
    const size_t cut = in.text.find_first_of("\r\n");
    if (cut != std::string::npos) ++skippedText_;
    const std::string typed = in.text.substr(0, cut);
    if (!typed.empty()) text_ += f + "text " + typed + "\n";
  }
}

bool InputRecorder::save(const std::string& path, std::string& why) const {
  std::ofstream file(path, std::ios::binary);
  file << header_ << text_;
  // Closing flushes the buffered text, so a write that fails only then still shows in the check
  // below.
  file.close();
  if (!file) {
    why = "the recording '" + path + "' cannot be written";
    return false;
  }
  return true;
}

}  // namespace zep
