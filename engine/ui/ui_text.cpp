/*
 * Places a text from its transform on demand and keeps its entry in the shared element list
 * matched to its enabled state.
 */
#include "engine/ui/ui_text.h"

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

// Position (0.5, 1) with offset (10, -20) on 800 × 600 gives (410, 580). Neither anchor_ nor
// alignment_ is applied here, so the caller must.
glm::vec2 UiText::screenPosition(int screenWidth, int screenHeight) const {
  const glm::vec3 p = transform().localPosition();
  return {p.x * static_cast<float>(screenWidth) + pixelOffset_.x,
          p.y * static_cast<float>(screenHeight) + pixelOffset_.y};
}

void UiText::onEnable() { world().system<UiElements>().add(*this); }

void UiText::onDisable() {
  if (auto* elements = world().findSystem<UiElements>()) elements->remove(*this);
}

}  // namespace zep
