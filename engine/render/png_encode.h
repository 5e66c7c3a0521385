// PNG encoding of the engine's pictures (RGBA, rows bottom to top) through SDL_image, for
// screenshots and the renderer's read-back. Encoding only; decoding is image_file.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/texture.h"

namespace zep {

// Which channels the file keeps: all four, or colour only (24-bit RGB, alpha dropped).
enum class PngChannels { Rgba, Rgb };

// The PNG file's bytes; empty when the picture is empty or cannot be encoded.
std::vector<std::uint8_t> encodePng(const Image& image, PngChannels channels = PngChannels::Rgba);
// Writes the PNG to `path`; false (and `why`) when it cannot.
bool savePng(const Image& image, const std::string& path, std::string& why);

}  // namespace zep
