// A picture by name. Components hold `Texture` values; an empty one shows no picture
// (a name the registry does not know loads as empty, as the game expects).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zep {

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4, rows bottom to top
};

class Texture {
 public:
  Texture() = default;
  Texture(std::string name, std::shared_ptr<const Image> image)
      : name_(std::move(name)), image_(std::move(image)) {}

  const std::string& name() const { return name_; }
  const Image* image() const { return image_.get(); }
  bool present() const { return image_ != nullptr; }
  bool operator==(const Texture& o) const { return image_ == o.image_ && name_ == o.name_; }

 private:
  std::string name_;
  std::shared_ptr<const Image> image_;
};

// Textures of one App by name. Pictures are added in code or found by a loader (the
// content folder's PNG files, render/image_file.h). Lookups never fail: an
// unknown name gives an empty texture.
class TextureRegistry {
 public:
  using Loader = std::function<std::shared_ptr<const Image>(std::string_view name)>;

  void add(std::string name, Image image);
  void setLoader(Loader loader) { loader_ = std::move(loader); }
  Texture load(std::string_view name);
  bool has(std::string_view name);

 private:
  std::map<std::string, std::shared_ptr<const Image>, std::less<>> images_;
  Loader loader_;
};

}  // namespace zep
