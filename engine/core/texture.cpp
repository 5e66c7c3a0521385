#include "engine/core/texture.h"

namespace zep {

void TextureRegistry::add(std::string name, Image image) {
  images_[std::move(name)] = std::make_shared<const Image>(std::move(image));
}

Texture TextureRegistry::load(std::string_view name) {
  auto it = images_.find(name);
  // A name the loader could not give is remembered as such, so a scene asking for it
  // every frame neither searches the disk again nor repeats the complaint in the log.
  if (it == images_.end())
    it = images_.emplace(std::string(name), loader_ ? loader_(name) : nullptr).first;
  if (!it->second) return Texture();
  return Texture(std::string(name), it->second);
}

bool TextureRegistry::has(std::string_view name) { return load(name).present(); }

}  // namespace zep
