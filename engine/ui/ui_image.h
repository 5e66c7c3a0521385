// UiImage: a screen-space textured element. Its pixel rectangle (pixelInset: x, y, width,
// height in screen pixels, origin bottom-left, y up) is measured from its anchor, the
// point of the screen given by the object's local position x and y as fractions of the
// screen size; the local z is its depth (a higher z is drawn over a lower one and is hit
// first). It does not draw itself: the renderer and the pointer routing find the live
// elements in UiElements.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/texture.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"

namespace zep {

class UiImage : public Component {
  ZEP_COMPONENT(UiImage)
 public:
  const Texture& texture() const { return texture_; }
  void setTexture(Texture texture) { texture_ = std::move(texture); }
  Color color() const { return color_; }
  void setColor(Color color) { color_ = color; }
  Rect pixelInset() const { return pixelInset_; }
  void setPixelInset(Rect inset) { pixelInset_ = inset; }

  glm::vec2 anchor() const;  // screen fractions
  float depth() const;       // the local z

  // The rectangle on a W × H screen, in screen pixels.
  Rect screenRect(int screenWidth, int screenHeight) const;
  // Whether a screen point lies in the rectangle on the App's current screen (minimum
  // edges in, maximum edges out). An element that is disabled, or whose object is
  // inactive or out of the scene, hits nothing.
  bool hitTest(glm::vec2 screenPoint) const;

  void onEnable() override;
  void onDisable() override;

  static void describeFields(FieldList<UiImage>& f);

 private:
  Texture texture_;
  Color color_ = Color::white();
  Rect pixelInset_;
};

}  // namespace zep
