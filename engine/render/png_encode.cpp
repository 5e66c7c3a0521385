/*
 * Copies a picture into an SDL surface, top row first, and lets SDL_image write it through a
 * custom stream whose write callback appends to the result vector. savePng encodes in memory
 * before it opens the file, so a picture that fails to encode leaves an existing file untouched.
 */
#include "engine/render/png_encode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>

namespace zep {

namespace {

// An SDL stream that appends whatever is written to a byte vector.
size_t appendBytes(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size * count);
  // SDL expects the number of objects written, not bytes.
  return count;
}
// Moves nothing: whatever is asked, the position reported is the end of the bytes so far.
Sint64 noSeek(SDL_RWops* rw, Sint64, int) {
  return static_cast<Sint64>(
      static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1)->size());
}
// Frees only the stream; the vector belongs to encodePng.
int closeStream(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

}  // namespace

std::vector<std::uint8_t> encodePng(const Image& image, PngChannels channels) {
  std::vector<std::uint8_t> out;
  const size_t row = static_cast<size_t>(image.width) * 4;
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() < row * static_cast<size_t>(image.height))
    return out;
  const bool rgb = channels == PngChannels::Rgb;
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, rgb ? 24 : 32,
                                     rgb ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32);
  if (!s) return out;
  for (int y = 0; y < image.height; ++y) {  // files keep the top row first
    // The surface's pitch may include padding, for instance 16 bytes for five RGB pixels that fill
    // 15.
    auto* to = static_cast<std::uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
    const std::uint8_t* from = &image.rgba[static_cast<size_t>(image.height - 1 - y) * row];
    if (!rgb) {
      std::memcpy(to, from, row);
      continue;
    }
    for (int x = 0; x < image.width; ++x, to += 3, from += 4) std::memcpy(to, from, 3);
  }
  SDL_RWops* rw = SDL_AllocRW();
  if (rw) {
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->write = appendBytes;
    rw->seek = noSeek;
    rw->close = closeStream;
    // The 1 has SDL_image close the stream, so it is not freed here. A failed encode may have
    // appended some bytes, hence the clear.
    if (IMG_SavePNG_RW(s, rw, 1) != 0) out.clear();
  }
  SDL_FreeSurface(s);
  return out;
}

bool savePng(const Image& image, const std::string& path, std::string& why) {
  const std::vector<std::uint8_t> bytes = encodePng(image);
  if (bytes.empty()) {
    why = "the picture is empty or cannot be encoded";
    return false;
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    why = "'" + path + "' cannot be written";
    return false;
  }
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose flushes buffered bytes, so a full disk may show only here. It stands first in the
  // condition so that the file is closed after a short write too.
  if (std::fclose(f) != 0 || !ok) {
    why = "'" + path + "' could not be written whole";
    return false;
  }
  return true;
}

}  // namespace zep
