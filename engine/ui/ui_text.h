// UiText: a screen-space text element. Its anchor point is the object's local position x
// and y as fractions of the screen size (z is its depth), moved by pixelOffset (screen
// pixels, y up); `anchor` says which point of the text sits there and `alignment` how
// lines align. Texts also carry values between components (the steering wheel writes its
// angle here every frame), so setText reuses the string's buffer. It does not draw itself.
#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"

namespace zep {

enum class TextAnchor {
  upperLeft,
  upperCenter,
  upperRight,
  middleLeft,
  middleCenter,
  middleRight,
  lowerLeft,
  lowerCenter,
  lowerRight
};
enum class TextAlignment { left, center, right };

class UiText : public Component {
  ZEP_COMPONENT(UiText)
 public:
  const std::string& text() const { return text_; }
  // No allocation when the new text fits the current buffer.
  void setText(std::string_view text) { text_.assign(text); }
  int fontSize() const { return fontSize_; }  // 0: the font's default size
  void setFontSize(int size) { fontSize_ = size; }
  glm::vec2 pixelOffset() const { return pixelOffset_; }
  void setPixelOffset(glm::vec2 offset) { pixelOffset_ = offset; }
  TextAnchor anchor() const { return anchor_; }
  void setAnchor(TextAnchor anchor) { anchor_ = anchor; }
  TextAlignment alignment() const { return alignment_; }
  void setAlignment(TextAlignment alignment) { alignment_ = alignment; }
  Color color() const { return color_; }
  void setColor(Color color) { color_ = color; }

  float depth() const;  // the local z
  // A size that `text` drawn at `fontSize` (0: the default 14) with the game's font stays
  // within: 0.62 of the size per character, 1.2 of it per line. What layouts keep clear.
  static glm::vec2 estimatedSize(std::string_view text, int fontSize);
  // Where this text lies on a W × H screen by that estimate (screen pixels, y up).
  Rect estimatedScreenRect(int screenWidth, int screenHeight) const;
  // The anchor point on a W × H screen, in screen pixels.
  glm::vec2 screenPosition(int screenWidth, int screenHeight) const;

  void onEnable() override;
  void onDisable() override;

  static void describeFields(FieldList<UiText>& f);

 private:
  std::string text_;
  int fontSize_ = 0;
  glm::vec2 pixelOffset_{0, 0};
  TextAnchor anchor_ = TextAnchor::upperLeft;
  TextAlignment alignment_ = TextAlignment::left;
  Color color_ = Color::white();
};

}  // namespace zep

ZEP_ENUM(zep::TextAnchor, "upperLeft", "upperCenter", "upperRight", "middleLeft", "middleCenter",
         "middleRight", "lowerLeft", "lowerCenter", "lowerRight");
ZEP_ENUM(zep::TextAlignment, "left", "center", "right");
