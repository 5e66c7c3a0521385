// Picture bytes, as a content file or a web body brings them. Decoding never crashes and
// never takes more memory than the budget allows: it either refuses the bytes with a reason
// or gives a picture within the budget whose pixels fill it exactly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/picture_header.h"
#include "engine/render/image_file.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  zep::Image image;
  std::string why;
  const bool decoded = zep::decodePicture(bytes, image, why);
  if (!decoded) {
    ZEP_FUZZ_CHECK(!why.empty(), "a refusal says why");
    return 0;
  }
  ZEP_FUZZ_CHECK(why.empty(), "a decoded picture carries no refusal");
  ZEP_FUZZ_CHECK(image.width > 0 && image.height > 0, "a decoded picture has a size");
  ZEP_FUZZ_CHECK(image.width <= zep::kMaxPictureSide && image.height <= zep::kMaxPictureSide,
                 "each side is within the budget");
  ZEP_FUZZ_CHECK(static_cast<std::int64_t>(image.width) * image.height <= zep::kMaxPicturePixels,
                 "the pixels are within the budget");
  ZEP_FUZZ_CHECK(image.rgba.size() == static_cast<std::size_t>(image.width) * image.height * 4,
                 "the pixels fill the picture");
  const zep::PictureHeader header = zep::readPictureHeader(bytes);
  ZEP_FUZZ_CHECK(header.width == image.width && header.height == image.height,
                 "the picture is the size its header gave");
  return 0;
}
