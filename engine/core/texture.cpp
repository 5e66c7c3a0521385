/*
 * Textures share their image by pointer, so one already handed out keeps its picture when add
 * replaces that name.
 */
#include "engine/core/texture.h"

namespace zep {

void TextureRegistry::add(std::string name, Image image) {
  images_[std::move(name)] = std::make_shared<const Image>(std::move(image));
}

Texture TextureRegistry::load(std::string_view name) {
  auto it = images_.find(name);
  if (it == images_.end()) {
    std::shared_ptr<const Image> found = loader_ ? loader_(name) : nullptr;
    // A miss is not stored, so the loader is asked again next time.
    if (!found) return Texture();
    it = images_.emplace(std::string(name), std::move(found)).first;
  }
  return Texture(std::string(name), it->second);
}

bool TextureRegistry::has(std::string_view name) { return load(name).present(); }

}  // namespace zep
