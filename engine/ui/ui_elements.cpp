/*
 * Keeps non-owning pointers to images and texts in the order they were added, and hit-tests the
 * images by scanning their whole list. An element must be removed before it is destroyed, or the
 * scan would follow a dangling pointer.
 */
#include "engine/ui/ui_elements.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace zep {

namespace {
template <class T>
void addOnce(std::vector<T*>& list, T& item) {
  // A repeated add keeps the element's first place, so its tie order is unchanged.
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}
template <class T>
void removeFrom(std::vector<T*>& list, T& item) {
  // Erase, not a hole: the order of enabling decides ties between equal depths.
  list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}
}  // namespace

UiElements::UiElements(World& app) : app_(&app) {
  images_.reserve(64);
  texts_.reserve(64);
}

void UiElements::add(UiImage& image) { addOnce(images_, image); }
void UiElements::remove(UiImage& image) { removeFrom(images_, image); }
void UiElements::add(UiText& text) { addOnce(texts_, text); }
void UiElements::remove(UiText& text) { removeFrom(texts_, text); }

UiImage* UiElements::topmostAt(glm::vec2 screenPoint, bool onOverlay) const {
  const int w = app_->input().screenWidth(), h = app_->input().screenHeight();
  UiImage* best = nullptr;
  float bestDepth = 0;
  for (UiImage* image : images_) {
    if (!image->isActiveAndEnabled() || !image->screenRect(w, h).contains(screenPoint)) continue;
    if (onOverlay && !app_->onTouchOverlay(image->object())) continue;
    const float depth = image->depth();
    // `!best` admits a first image of negative depth, and `>=` gives ties to the later one: depths
    // -1, 3, 3 return the second 3.
    if (!best || depth >= bestDepth) {
      best = image;
      bestDepth = depth;
    }
  }
  return best;
}

}  // namespace zep
