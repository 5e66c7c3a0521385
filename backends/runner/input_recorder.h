// InputRecorder: writes what a run's input was, frame by frame, as an input script
// (input_script.h) that plays the same input back: a line for every touch that went down,
// moved, ended or was cancelled (a touch left where it was is stationary in the script
// too), mouse moves and buttons, scroll, named axes, keys and typed text. Numbers are the
// shortest text that reads back as the same float, so a replay is exact.
//
// Typed text with a line break cannot be written as one script line; the recorder writes
// the text up to it and counts the frame in skippedText().
#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "engine/input/input.h"

namespace zep {

class InputRecorder {
 public:
  // Comment lines at the top of the script (each is prefixed with "# ").
  void addComment(const std::string& line);
  // Frames are recorded in order from 0, each once.
  void record(int frame, const FrameInput& input);
  const std::string& text() const { return text_; }
  // Writes the script to `path`; false with `why` set when it cannot be written.
  bool save(const std::string& path, std::string& why) const;
  int skippedText() const { return skippedText_; }

 private:
  std::string header_, text_;
  glm::vec2 mouse_{0, 0};
  int skippedText_ = 0;
};

// The shortest decimal text that reads back as exactly `value`.
std::string exactNumber(float value);

}  // namespace zep
