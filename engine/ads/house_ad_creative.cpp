/*
 * Supplies the picture for a house advert: a PNG from the adverts folder when one fits the kind
 * and loads, otherwise a small generated panel. makeHouseCreative() lists the files afresh on each
 * call and picks by the caller's counter, so no state is kept here. parseHexColor() turns text
 * into a colour of the type the generated panel takes as its background.
 */
#include "engine/ads/house_ad_creative.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/render/image_file.h"

namespace zep {

namespace {

std::string_view prefixOf(HouseAdKind kind) {
  return kind == HouseAdKind::Interstitial ? "interstitial" : "banner";
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Clamps first, as converting an out-of-range float to a byte is undefined; adding 0.5 rounds to
// nearest, so 0.5 becomes 128.
std::uint8_t toByte(float v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// A small picture the renderer stretches: the background colour with a lighter band
// across the middle, so a house advert reads as a panel rather than a flat fill.
std::shared_ptr<const Image> generatePicture(HouseAdKind kind, Color background) {
  auto image = std::make_shared<Image>();
  image->width = 64;
  image->height = kind == HouseAdKind::Interstitial ? 36 : 8;
  image->rgba.resize(static_cast<size_t>(image->width * image->height * 4));
  // Halfway from the background to white: 0.10 becomes 0.55.
  const Color band{background.r * 0.5f + 0.5f, background.g * 0.5f + 0.5f,
                   background.b * 0.5f + 0.5f, 1.0f};
  for (int y = 0; y < image->height; ++y) {
    // The middle part by integer thirds: rows 12 to 23 of 36, or rows 2 to 5 of 8.
    const bool inBand = y >= image->height / 3 && y < image->height - image->height / 3;
    const Color c = inBand ? band : background;
    for (int x = 0; x < image->width; ++x) {
      std::uint8_t* p = &image->rgba[static_cast<size_t>((y * image->width + x) * 4)];
      p[0] = toByte(c.r);
      p[1] = toByte(c.g);
      p[2] = toByte(c.b);
      p[3] = 255;
    }
  }
  return image;
}

}  // namespace

std::vector<std::string> listHouseCreatives(const std::string& adsDir, HouseAdKind kind) {
  namespace fs = std::filesystem;
  std::vector<std::string> stems;
  std::error_code ec;
  fs::directory_iterator it(adsDir, ec), end;
  // A folder that is absent or can't be read sets ec and gives an empty list, not an exception.
  for (; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.extension() != ".png" || !it->is_regular_file(ec)) continue;
    std::string stem = p.stem().string();
    if (stem.rfind(prefixOf(kind), 0) == 0) stems.push_back(std::move(stem));
  }
  // Directory order is unspecified; sorting makes the same n pick the same file.
  std::sort(stems.begin(), stems.end());
  return stems;
}

HouseCreative makeHouseCreative(const std::string& adsDir, HouseAdKind kind, std::uint64_t n,
                                std::optional<Color> background) {
  HouseCreative c;
  const std::vector<std::string> stems = listHouseCreatives(adsDir, kind);
  if (!stems.empty()) {
    // Cycles through the files: with three of them, n = 4 takes the second.
    const std::string& stem = stems[n % stems.size()];
    c.picture = loadImageFile(adsDir + "/" + stem + ".png");
    // A file that fails to load falls through to the generated picture; no other file is tried.
    if (c.picture) {
      c.name = "ads/" + stem;
      return c;
    }
  }
  const Color fallback = kind == HouseAdKind::Interstitial ? Color{0.10f, 0.24f, 0.45f, 1}
                                                           : Color{0.20f, 0.20f, 0.20f, 1};
  c.name = kind == HouseAdKind::Interstitial ? "house/interstitial" : "house/banner";
  c.picture = generatePicture(kind, background.value_or(fallback));
  return c;
}

// The leading # is optional and exactly six digits must follow: "#ffcc00" gives 1, 0.8, 0 with
// alpha 1, while a form with eight digits is refused.
std::optional<Color> parseHexColor(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6) return std::nullopt;
  float v[3];
  for (int i = 0; i < 3; ++i) {
    const int hi = hexDigit(text[static_cast<size_t>(2 * i)]);
    const int lo = hexDigit(text[static_cast<size_t>(2 * i + 1)]);
    if (hi < 0 || lo < 0) return std::nullopt;
    v[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{v[0], v[1], v[2], 1.0f};
}

}  // namespace zep
