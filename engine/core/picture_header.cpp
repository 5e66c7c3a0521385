#include "engine/core/picture_header.h"

namespace zep {
namespace {

std::uint32_t bigEndian(std::string_view b, size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

std::int64_t littleEndian32(std::string_view b, size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return static_cast<std::int32_t>(v);
}

PictureHeader png(std::string_view b) {
  // Signature, then the IHDR chunk: length, type, width, height, bit depth, colour type.
  PictureHeader h;
  if (b.size() < 26 || b.substr(12, 4) != "IHDR") return h;
  h.format = PictureFormat::Png;
  h.width = bigEndian(b, 16, 4);
  h.height = bigEndian(b, 20, 4);
  switch (static_cast<unsigned char>(b[25])) {
    case 0: h.channels = 1; break;  // grey
    case 2: h.channels = 3; break;  // RGB
    case 3: h.channels = 3; break;  // palette of RGB
    case 4: h.channels = 2; break;  // grey and alpha
    case 6: h.channels = 4; break;  // RGBA
    default: h.channels = 0; break;
  }
  return h;
}

PictureHeader jpeg(std::string_view b) {
  // Segments follow the start marker: FF, a marker byte, a two-byte length (which counts
  // itself). The first frame header (SOFn) gives precision, height, width and components.
  PictureHeader h;
  size_t at = 2;
  while (at + 4 <= b.size()) {
    if (static_cast<unsigned char>(b[at]) != 0xFF) return h;
    const unsigned char marker = static_cast<unsigned char>(b[at + 1]);
    if (marker == 0xFF) {  // fill byte before a marker
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // markers with no length
      at += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return h;  // end, or image data before any frame
    const size_t length = bigEndian(b, at + 2, 2);
    if (length < 2) return h;
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 8 || at + 10 > b.size()) return h;
      h.format = PictureFormat::Jpeg;
      h.height = bigEndian(b, at + 5, 2);
      h.width = bigEndian(b, at + 7, 2);
      h.channels = static_cast<unsigned char>(b[at + 9]);
      return h;
    }
    at += 2 + length;
  }
  return h;
}

PictureHeader bmp(std::string_view b) {
  // File header (14 bytes), then an info header whose first field is its own size. The
  // oldest (12-byte) form keeps 16-bit sizes; every later one 32-bit, the height signed
  // (negative: rows top to bottom).
  PictureHeader h;
  if (b.size() < 26) return h;
  const std::int64_t infoSize = littleEndian32(b, 14);
  int bits = 0;
  if (infoSize == 12) {
    h.width = static_cast<unsigned char>(b[18]) | (static_cast<unsigned char>(b[19]) << 8);
    h.height = static_cast<unsigned char>(b[20]) | (static_cast<unsigned char>(b[21]) << 8);
    bits = static_cast<unsigned char>(b[24]) | (static_cast<unsigned char>(b[25]) << 8);
  } else if (infoSize >= 40 && b.size() >= 30) {
    h.width = littleEndian32(b, 18);
    h.height = littleEndian32(b, 22);
    if (h.height < 0) h.height = -h.height;
    bits = static_cast<unsigned char>(b[28]) | (static_cast<unsigned char>(b[29]) << 8);
  } else {
    return h;
  }
  h.format = PictureFormat::Bmp;
  h.channels = bits == 32 ? 4 : bits == 8 || bits == 1 || bits == 4 ? 1 : 3;
  return h;
}

}  // namespace

PictureHeader readPictureHeader(std::string_view b) {
  if (b.size() >= 8 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return png(b);
  if (b.size() >= 3 && b.substr(0, 3) == "\xFF\xD8\xFF") return jpeg(b);
  if (b.size() >= 2 && b.substr(0, 2) == "BM") return bmp(b);
  return {};
}

std::string pictureRefusal(const PictureHeader& h) {
  if (h.format == PictureFormat::Unknown) return "not a PNG, JPEG or BMP picture";
  const std::string size = std::to_string(h.width) + "x" + std::to_string(h.height);
  if (h.width <= 0 || h.height <= 0) return "its header gives no size (" + size + ")";
  if (h.channels < 1 || h.channels > 4)
    return "its header gives " + std::to_string(h.channels) + " channels";
  if (h.width > kMaxPictureSide || h.height > kMaxPictureSide ||
      h.width * h.height > kMaxPicturePixels)
    return size + " pixels with " + std::to_string(h.channels) +
           " channels is more than the picture budget (" + std::to_string(kMaxPicturePixels) +
           " pixels, " + std::to_string(kMaxPictureSide) + " a side)";
  return {};
}

}  // namespace zep
