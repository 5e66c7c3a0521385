// GL textures for the engine's pictures: each Image is uploaded once, the first time it is
// drawn, and kept (with a share of the picture, so its address is never reused by another)
// until the cache goes. Pictures repeat at their edges, so scrolled materials wrap; they are
// filtered linearly. Needs a current GL context.
#pragma once

#include <memory>
#include <unordered_map>

#include "engine/core/texture.h"
#include "engine/render/gl/gl_api.h"

namespace zep::gl {

class TextureCache {
 public:
  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The GL texture of a picture; 0 for an empty one.
  GLuint get(const Texture& texture);
  // Whether every pixel of the picture is wholly opaque (false for an empty one): drawn
  // untinted it hides what is under it.
  bool opaque(const Texture& texture);
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    Texture keep;
    GLuint id = 0;
    bool opaque = false;
  };
  const Entry* entry(const Texture& texture);
  std::unordered_map<const Image*, Entry> entries_;
};

// Uploads RGBA rows (bottom row first) as a new texture.
GLuint uploadRgba(int width, int height, const void* pixels, GLint wrap);

}  // namespace zep::gl
