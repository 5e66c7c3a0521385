/*
 * Renders strings with SDL_ttf into GL textures and keeps them for reuse by text, size and
 * alignment. get looks for an entry and on a miss calls draw, which takes its font from font and
 * uploads the pixels. get also stamps the entry with the frame number; endFrame advances that
 * number and deletes entries long unused, so users should call get each frame rather than keep an
 * id. The destructor deletes textures too and needs the GL context still current.
 */
#include "engine/render/gl/text_textures.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/render/gl/texture_cache.h"

namespace zep::gl {

namespace {
constexpr unsigned kKeepFrames = 300;  // about five seconds at 60 frames a second
}

TextTextures::TextTextures(std::string fontPath) : fontPath_(std::move(fontPath)) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    std::fprintf(stderr, "zepholt: text cannot be drawn: %s\n", TTF_GetError());
    fontMissing_ = true;
  }
}

TextTextures::~TextTextures() {
  for (auto& [key, e] : entries_) glDeleteTextures(1, &e.texture.id);
  // font stores a null entry when opening fails, hence the check.
  for (auto& [size, f] : fonts_)
    if (f) TTF_CloseFont(f);
}

TTF_Font* TextTextures::font(int pixelSize) {
  // One failure ends text for all sizes, so the message is not printed again for every text and
  // frame.
  if (fontMissing_) return nullptr;
  auto it = fonts_.find(pixelSize);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(fontPath_.c_str(), pixelSize);
  if (!f) {
    std::fprintf(stderr, "zepholt: the font '%s' cannot be opened (%s); texts are not drawn\n",
                 fontPath_.c_str(), TTF_GetError());
    fontMissing_ = true;
  }
  fonts_.emplace(pixelSize, f);
  return f;
}

TextTexture TextTextures::get(std::string_view text, int pixelSize, TextAlign align) {
  if (text.empty()) return {};
  // Clamped before the key is made, so sizes 600 and 900 share the entry for 512.
  pixelSize = std::clamp(pixelSize, 4, 512);
  const KeyView key{text, pixelSize, static_cast<int>(align)};
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    const TextTexture t = draw(text, pixelSize, align);
    // A failed draw is stored too, with id 0, so it is not tried again on each call.
    it = entries_.emplace(Key{std::string(text), pixelSize, key.align}, Entry{t, 0}).first;
  }
  it->second.lastUsed = frame_;
  return it->second.texture;
}

void TextTextures::endFrame() {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // An entry last used in frame 100 goes when frame_ reaches 401.
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      glDeleteTextures(1, &it->second.texture.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

TextTexture TextTextures::draw(std::string_view text, int pixelSize, TextAlign align) {
  TTF_Font* f = font(pixelSize);
  if (!f) return {};
  TTF_SetFontWrappedAlign(f, align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                             : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                         : TTF_WRAPPED_ALIGN_LEFT);
  // A string_view need not end in a zero byte, which SDL_ttf expects, so the text is copied first.
  scratch_.assign(text);
  // Wrap length 0: lines break only where the text has a newline.
  SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(f, scratch_.c_str(), {255, 255, 255, 255}, 0);
  if (!drawn) return {};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(drawn);
  if (!rgba) return {};
  const int w = rgba->w, h = rgba->h;
  // Packed rows of w * 4 bytes. The surface's own rows lie pitch bytes apart, possibly with
  // padding, so they are copied one by one; with h = 3, row 0 goes to row 2.
  std::vector<std::uint8_t> rows(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (int y = 0; y < h; ++y)  // GL wants the bottom row first
    std::memcpy(
        &rows[static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4],
        static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
        static_cast<size_t>(w) * 4);
  SDL_FreeSurface(rgba);
  return {uploadRgba(w, h, rows.data(), GL_CLAMP_TO_EDGE), w, h};
}

}  // namespace zep::gl
