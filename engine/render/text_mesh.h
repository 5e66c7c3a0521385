// TextMesh: text drawn in the 3-D world at its object's pose (a speed read-out in a cab, a
// sign on a wall), as opposed to screen-space UiText. Data only: the headless backend draws
// nothing and a window backend reads text, size and colour each frame.
//
// Units: characterSize is the world height of a line at fontSize 0 (the font's default
// size) in metres; fontSize scales it like a font size in points. Text is UTF-8 and is set
// often (every frame for a read-out), so setText reuses the buffer it has.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace zep {

class TextMesh : public Component {
  ZEP_COMPONENT(TextMesh)
 public:
  std::string text;
  float characterSize = 1.0f;
  int fontSize = 0;  // 0: the font's default size
  Color color = Color::white();

  // No allocation when the new text fits the current buffer.
  void setText(std::string_view t) { text.assign(t); }
};

}  // namespace zep
