// The live screen-space elements of one App: every UiImage and UiText joins when it is
// enabled on an active object and leaves when it is disabled, in enabling order. The
// renderer draws from these lists and pointer routing hit-tests them, so neither walks
// the scene. Reached through App::system<UiElements>().
#pragma once

#include <glm/vec2.hpp>
#include <span>
#include <vector>

#include "engine/core/system.h"

namespace zep {

class World;
class UiImage;
class UiText;

class UiElements : public System {
 public:
  explicit UiElements(World& app);

  void add(UiImage& image);
  void remove(UiImage& image);
  void add(UiText& text);
  void remove(UiText& text);

  std::span<UiImage* const> images() const { return images_; }
  std::span<UiText* const> texts() const { return texts_; }

  // The element a screen point lands on: among those that contain it, the highest depth
  // (local z); among equal depths the one enabled last. nullptr when none does. With
  // `onOverlay`, only the elements under the touch overlay that is up count (an overlay's
  // button takes the press even where a control behind it stands as high).
  UiImage* topmostAt(glm::vec2 screenPoint, bool onOverlay = false) const;

 private:
  World* app_;
  std::vector<UiImage*> images_;
  std::vector<UiText*> texts_;
};

}  // namespace zep
