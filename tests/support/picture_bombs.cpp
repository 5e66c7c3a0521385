/*
 * Builds a PNG in memory as a byte string: the signature, then three chunks, each framed by one
 * helper that adds its length and checksum.
 */
#include "support/picture_bombs.h"

#include <array>

namespace zep::test {
namespace {

std::uint32_t crc32(const std::string& bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  // Reading bytes as unsigned keeps values from 0x80 up from sign-extending into the index.
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void put32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void chunk(std::string& out, const char* kind, const std::string& data) {
  // The length counts the data alone, while the checksum also covers the kind; an empty IEND
  // writes 0.
  put32(out, static_cast<std::uint32_t>(data.size()));
  const std::string body = kind + data;
  out += body;
  put32(out, crc32(body));
}

}  // namespace

std::string bombPng(std::uint32_t width, std::uint32_t height, int colourType) {
  std::string out("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  put32(header, width);
  put32(header, height);
  // Bit depth 8, colour type, then compression, filter and interlace at 0: with the two sizes, 13
  // bytes.
  header += {8, static_cast<char>(colourType), 0, 0, 0};
  chunk(out, "IHDR", header);
  // A zlib stream holding one empty stored block: rows the decoder will wait for in vain.
  chunk(out, "IDAT", std::string("\x78\x01\x01\x00\x00\xff\xff\x00\x00\x00\x01", 11));
  chunk(out, "IEND", "");
  return out;
}

}  // namespace zep::test
