// Real PNG files whose headers claim pictures of any size while the files stay a few
// hundred bytes: a decoder that trusts the header takes width * height * 4 bytes before it
// finds the pixel data missing. The chunks carry correct checksums, so only the size can
// turn them away.
#pragma once

#include <cstdint>
#include <string>

namespace zep::test {

// colourType as PNG counts it: 0 grey, 2 RGB, 4 grey and alpha, 6 RGBA.
std::string bombPng(std::uint32_t width, std::uint32_t height, int colourType = 6);

}  // namespace zep::test
