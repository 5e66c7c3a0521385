/*
 * Decodes picture files into Image and plugs that decoder into the texture registry. The loader
 * set by useContentTextures checks the name, builds the path from it and calls loadImageFile; a
 * refused name and a failed decode both come back as a null picture.
 */
#include "engine/render/image_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/core/world.h"

namespace zep {

std::shared_ptr<const Image> loadImageFile(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return nullptr;
  // Whatever the file's format, RGBA32 gives bytes in the order R, G, B, A on any byte order.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return nullptr;
  auto image = std::make_shared<Image>();
  image->width = rgba->w;
  image->height = rgba->h;
  const size_t row = static_cast<size_t>(rgba->w) * 4;
  image->rgba.resize(row * static_cast<size_t>(rgba->h));
  SDL_LockSurface(rgba);
  // Files store the top row first; the engine keeps the bottom row first.
  for (int y = 0; y < rgba->h; ++y) {
    // Source rows are pitch bytes apart, which may exceed the row's pixels; the Image has no
    // padding.
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels) +
                      static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch);
    std::memcpy(&image->rgba[static_cast<size_t>(rgba->h - 1 - y) * row], src, row);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

bool isContentTextureName(std::string_view name) {
  if (name.empty() || name.size() > 200) return false;
  size_t start = 0;
  // The <= lets a trailing slash be seen: "a/" leaves an empty last part, which is refused, as is
  // the empty first part of "/a".
  while (start <= name.size()) {
    const size_t slash = name.find('/', start);
    const std::string_view part = name.substr(
        start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part) {
      const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '-' || c == '.';
      if (!ok) return false;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

void useContentTextures(World& app, const std::string& contentDir) {
  app.textures().setLoader(
      [folder = contentDir + "/textures/"](std::string_view name) -> std::shared_ptr<const Image> {
        if (!isContentTextureName(name)) return nullptr;
        return loadImageFile(folder + std::string(name) + ".png");
      });
}

}  // namespace zep
