// What a picture file says about itself before any pixel is decoded: its format, size and
// channels, read from the first bytes (PNG's IHDR, JPEG's frame header, BMP's info header).
// Decoders ask pictureRefusal() first, so a small file that claims a huge picture is turned
// away before the decoder takes memory for it. Pure byte reading: no decoder library here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zep {

enum class PictureFormat { Unknown, Png, Jpeg, Bmp };

struct PictureHeader {
  PictureFormat format = PictureFormat::Unknown;
  std::int64_t width = 0, height = 0;
  int channels = 0;  // colour channels as stored (grey 1, grey+alpha 2, RGB 3, RGBA 4)
};

// The most pixels a picture may have, and the longest side. A decoded picture takes four
// bytes a pixel, and decoding passes through two or three copies: 16 Mpx is 64 MB a copy.
constexpr std::int64_t kMaxPicturePixels = 4096LL * 4096LL;
constexpr std::int64_t kMaxPictureSide = 8192;

// Reads the header; format Unknown when the bytes are no picture format we can size first
// (or the header is cut short).
PictureHeader readPictureHeader(std::string_view bytes);

// Empty when the picture may be decoded; otherwise why not, as one line of text.
std::string pictureRefusal(const PictureHeader& header);

}  // namespace zep
