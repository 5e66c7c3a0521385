/*
 * Works out an image's rectangle from its transform and inset on every call, so a moved object or
 * resized screen needs no update step.
 */
#include "engine/ui/ui_image.h"

#include "engine/core/world.h"
#include "engine/ui/ui_elements.h"

namespace zep {

ZEP_REGISTER(UiImage, "UiImage") { UiImage::describeFields(f); }

void UiImage::describeFields(FieldList<UiImage>& f) {
  f.field("texture", &UiImage::texture_);
  f.field("color", &UiImage::color_);
  f.field("pixelInset", &UiImage::pixelInset_);
}

glm::vec2 UiImage::anchor() const {
  const glm::vec3 p = transform().localPosition();
  return {p.x, p.y};
}

float UiImage::depth() const { return transform().localPosition().z; }

// Only the anchor scales with the screen: on 800 × 600, anchor (0.5, 0.5) and inset (-50, -20,
// 100, 40) give x 350, y 280, still 100 × 40.
Rect UiImage::screenRect(int screenWidth, int screenHeight) const {
  const glm::vec2 a = anchor();
  return {a.x * static_cast<float>(screenWidth) + pixelInset_.x,
          a.y * static_cast<float>(screenHeight) + pixelInset_.y, pixelInset_.width,
          pixelInset_.height};
}

bool UiImage::hitTest(glm::vec2 screenPoint) const {
  if (!isActiveAndEnabled()) return false;
  const Input& input = world().input();
  return screenRect(input.screenWidth(), input.screenHeight()).contains(screenPoint);
}

void UiImage::onEnable() { world().system<UiElements>().add(*this); }

void UiImage::onDisable() {
  // Looks the list up without creating it; null means there is nothing to leave.
  if (auto* elements = world().findSystem<UiElements>()) elements->remove(*this);
}

}  // namespace zep
