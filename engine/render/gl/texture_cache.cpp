/*
 * Uploads pictures as GL textures and remembers them by Image address. Both public queries go
 * through entry, which uploads on the first request and afterwards returns the stored id and
 * opacity. The destructor deletes the textures, so the GL context must still be current then.
 */
#include "engine/render/gl/texture_cache.h"

namespace zep::gl {

GLuint uploadRgba(int width, int height, const void* pixels, GLint wrap) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return id;
}

TextureCache::~TextureCache() {
  for (auto& [image, e] : entries_) glDeleteTextures(1, &e.id);
}

const TextureCache::Entry* TextureCache::entry(const Texture& texture) {
  const Image* image = texture.image();
  const size_t pixels = image && image->width > 0 && image->height > 0
                            ? static_cast<size_t>(image->width) * static_cast<size_t>(image->height)
                            : 0;
  // Stops the upload from reading past short pixel data: a 2 x 1 picture needs 8 bytes.
  if (pixels == 0 || image->rgba.size() < pixels * 4) return nullptr;
  auto it = entries_.find(image);
  if (it != entries_.end()) return &it->second;
  const GLuint id = uploadRgba(image->width, image->height, image->rgba.data(), GL_REPEAT);
  bool opaque = true;
  // Checks alpha bytes 3, 7, 11 and so on, ending at the first that is not 255.
  for (size_t i = 3; i < pixels * 4 && opaque; i += 4) opaque = image->rgba[i] == 255;
  // Rehashing an unordered_map does not move its elements, so the returned pointer survives later
  // uploads.
  return &entries_.emplace(image, Entry{texture, id, opaque}).first->second;
}

GLuint TextureCache::get(const Texture& texture) {
  const Entry* e = entry(texture);
  return e ? e->id : 0;
}

bool TextureCache::opaque(const Texture& texture) {
  const Entry* e = entry(texture);
  return e && e->opaque;
}

}  // namespace zep::gl
