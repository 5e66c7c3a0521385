/*
 * Places a text on screen and estimates its extent without measuring glyphs: local position and
 * pixel offset give a point, and the anchor shifts the estimated box around it. Enabling and
 * disabling maintain its entry in UiElements.
 */
#include "engine/ui/ui_text.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/ui_elements.h"

namespace zep {

ZEP_REGISTER(UiText, "UiText") { UiText::describeFields(f); }

void UiText::describeFields(FieldList<UiText>& f) {
  f.field("text", &UiText::text_);
  f.field("fontSize", &UiText::fontSize_);
  f.field("pixelOffset", &UiText::pixelOffset_);
  f.field("anchor", &UiText::anchor_);
  f.field("alignment", &UiText::alignment_);
  f.field("color", &UiText::color_);
}

float UiText::depth() const { return transform().localPosition().z; }

glm::vec2 UiText::screenPosition(int screenWidth, int screenHeight) const {
  const glm::vec3 p = transform().localPosition();
  return {p.x * static_cast<float>(screenWidth) + pixelOffset_.x,
          p.y * static_cast<float>(screenHeight) + pixelOffset_.y};
}

void UiText::onEnable() { world().system<UiElements>().add(*this); }

void UiText::onDisable() {
  // With no UiElements found there is no list to leave.
  if (auto* elements = world().findSystem<UiElements>()) elements->remove(*this);
}

glm::vec2 UiText::estimatedSize(std::string_view text, int fontSize) {
  const float size = static_cast<float>(fontSize > 0 ? fontSize : 14);
  int lines = 1, longest = 0, run = 0;
  for (const char c : text) {
    if (c == '\n') {
      ++lines;
      run = 0;
      continue;
    }
    // Count characters, not bytes: continuation bytes of UTF-8 add nothing.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) longest = std::max(longest, ++run);
  }
  // "ab\ncde" at size 0 is 3 characters by 2 lines: 26.04 wide, 33.6 high. Empty text is still one
  // line high.
  return {0.62f * size * static_cast<float>(longest), 1.2f * size * static_cast<float>(lines)};
}

Rect UiText::estimatedScreenRect(int screenWidth, int screenHeight) const {
  const glm::vec2 size = estimatedSize(text_, fontSize_);
  const glm::vec2 at = screenPosition(screenWidth, screenHeight);
  // Relies on TextAnchor listing rows of three: middleRight is 5, so fx = 1 and fy = 0.5, and the
  // box ends at the point, centred on it vertically.
  const int a = static_cast<int>(anchor_);
  const float fx = static_cast<float>(a % 3) * 0.5f;         // left, centre, right
  const float fy = 1.0f - static_cast<float>(a / 3) * 0.5f;  // upper, middle, lower
  return {at.x - fx * size.x, at.y - fy * size.y, size.x, size.y};
}

}  // namespace zep
