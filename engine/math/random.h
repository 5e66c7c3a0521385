// A small deterministic random source. The same seed gives the same sequence on every
// platform and build, so a scripted run replays exactly. It is not for anything secret.
// There is no shared instance: the App owns one, tests make their own.
//
// The generator is PCG32 (64-bit linear congruential state, permuted 32-bit output).
#pragma once

#include <cstdint>

namespace zep {

class Random {
 public:
  explicit Random(std::int64_t seed = 0) { reseed(seed); }

  void reseed(std::int64_t seed) {
    state_ = 0;
    next();
    state_ += static_cast<std::uint64_t>(seed);
    next();
  }

  // Uniform over all 32-bit values.
  std::uint32_t next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + kIncrement;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }

  // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) -
                                                 static_cast<std::int64_t>(minInclusive));
    // Rejects the few values that would make the low results more likely than the high.
    const std::uint32_t threshold = (0u - span) % span;
    std::uint32_t r = next();
    while (r < threshold) r = next();
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + r % span);
  }

  // Uniform in [0, 1], both ends included.
  float value() { return static_cast<float>(static_cast<double>(next()) / 4294967295.0); }

  // Uniform between min and max, both included (either order).
  float range(float min, float max) {
    const float r = min + (max - min) * value();
    // Rounding of the product may land a hair outside; keep the promise of the range.
    const float lo = min < max ? min : max, hi = min < max ? max : min;
    return r < lo ? lo : (r > hi ? hi : r);
  }

 private:
  static constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
  std::uint64_t state_ = 0;
};

}  // namespace zep
