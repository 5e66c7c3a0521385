/*
 * Reads picture files into Images and connects the texture registry to the content folder. The
 * loader set by useContentTextures checks the name, builds a path and calls loadImageFile, which
 * limits the file size and hands the bytes to decodePicture. There the header is checked before
 * SDL_image runs, and the result is converted to RGBA and flipped. Failures come back as false or
 * null with a reason, which the loader logs.
 */
#include "engine/render/image_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/picture_header.h"
#include "engine/core/world.h"

namespace zep {

namespace {

// Content pictures are a few hundred kilobytes; a file far past that is not one of ours.
constexpr std::uintmax_t kMaxPictureFileBytes = 64u << 20;

// Leaves rw open in every case; the caller closes it.
SDL_Surface* decodeAs(PictureFormat format, SDL_RWops* rw) {
  // The decoder is chosen by the header that was checked, never guessed again from the bytes.
  switch (format) {
    case PictureFormat::Png: return IMG_LoadPNG_RW(rw);
    case PictureFormat::Jpeg: return IMG_LoadJPG_RW(rw);
    case PictureFormat::Bmp: return IMG_LoadBMP_RW(rw);
    case PictureFormat::Unknown: break;
  }
  return nullptr;
}

}  // namespace

bool decodePicture(std::string_view bytes, Image& out, std::string& why) {
  const PictureHeader header = readPictureHeader(bytes);
  why = pictureRefusal(header);
  if (!why.empty()) return false;
  // The stream reads straight from bytes without copying, so bytes must stay alive until the
  // stream is closed.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    why = SDL_GetError();
    return false;
  }
  SDL_Surface* loaded = decodeAs(header.format, rw);
  SDL_RWclose(rw);
  if (!loaded) {
    why = std::string("cannot be decoded: ") + SDL_GetError();
    return false;
  }
  // A decoder that produced another size than the header said is not trusted either.
  if (loaded->w != header.width || loaded->h != header.height) {
    SDL_FreeSurface(loaded);
    why = "decoded to another size than its header gives";
    return false;
  }
  // RGBA32 means the byte order R, G, B, A on any machine, and its four bytes per pixel are what
  // the row size below assumes.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    why = std::string("cannot be converted: ") + SDL_GetError();
    return false;
  }
  // out is first written here, so a refused or failed picture leaves it unchanged.
  out.width = rgba->w;
  out.height = rgba->h;
  const size_t row = static_cast<size_t>(rgba->w) * 4;
  out.rgba.resize(row * static_cast<size_t>(rgba->h));
  SDL_LockSurface(rgba);
  // Files store the top row first; the engine keeps the bottom row first.
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are copied one at a time because pitch may include padding beyond the pixels. In a
    // picture 3 rows high, source row 0 lands in row 2.
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels) +
                      static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch);
    std::memcpy(&out.rgba[static_cast<size_t>(rgba->h - 1 - y) * row], src, row);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

std::shared_ptr<const Image> loadImageFile(const std::string& path, std::string* why) {
  std::string reason;
  std::string& r = why ? *why : reason;
  std::error_code ec;
  // The error_code overload reports a missing file through ec instead of throwing.
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    r = "cannot be read: " + ec.message();
    return nullptr;
  }
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (size > kMaxPictureFileBytes) {
    r = "the file is " + std::to_string(size) + " bytes, more than a picture may be";
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes(static_cast<size_t>(size), '\0');
  // Also catches a file that could not be opened, or that has become shorter since its size was
  // taken.
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    r = "cannot be read";
    return nullptr;
  }
  auto image = std::make_shared<Image>();
  if (!decodePicture(bytes, *image, r)) return nullptr;
  return image;
}

bool isContentTextureName(std::string_view name) {
  if (name.empty() || name.size() > 200) return false;
  size_t start = 0;
  // The <= lets a trailing slash produce one last empty part: "a/" has size 2 and start reaches 2,
  // so the name is refused. "/a" and "a//b" fail on empty parts too, while "a..b" passes because
  // only whole parts are compared with the dots.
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
  // The loader holds app by reference, so app must outlive its use, but it owns its copy of the
  // folder. With contentDir "content", the name "ui/logo" becomes "content/textures/ui/logo.png".
  app.textures().setLoader([&app, folder = contentDir + "/textures/"](
                               std::string_view name) -> std::shared_ptr<const Image> {
    if (!isContentTextureName(name)) return nullptr;
    const std::string path = folder + std::string(name) + ".png";
    std::error_code ec;
    // Tested separately so that a missing file stays silent, while a file that exists but cannot
    // be loaded is logged.
    if (!std::filesystem::exists(path, ec)) return nullptr;  // an unknown name shows nothing
    std::string why;
    auto image = loadImageFile(path, &why);
    if (!image) app.log().write("picture " + path + " is refused: " + why);
    return image;
  });
}

}  // namespace zep
