// The house network's adverts: pictures in content/ads/ named "interstitial*.png" and
// "banner*.png", taken in turn and decoded here, with a generated picture for when a file
// cannot be shown (no such file, or not a picture). Runs on the house network's worker
// thread, so a slow disk or a large picture never holds a frame up: it touches the file
// system and plain values only, never the App.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/texture.h"
#include "engine/math/color.h"

namespace zep {

enum class HouseAdKind { Interstitial, Banner };

struct HouseCreative {
  std::string name;  // "ads/<file stem>" for a picture file, else the generated picture's
  std::shared_ptr<const Image> picture;  // decoded or generated; empty only when making failed
};

// Stems of the PNG files in `adsDir` whose names start with the kind's prefix, sorted.
std::vector<std::string> listHouseCreatives(const std::string& adsDir, HouseAdKind kind);

// The n-th advert of the kind (in turn over the files), with its generated stand-in drawn
// in `background` (the default colour of the kind when absent).
HouseCreative makeHouseCreative(const std::string& adsDir, HouseAdKind kind, std::uint64_t n,
                                std::optional<Color> background);

// "9B30FF" or "#9B30FF" as an opaque colour; nullopt for anything else.
std::optional<Color> parseHexColor(std::string_view text);

}  // namespace zep
