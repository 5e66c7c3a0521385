// AudioMix: the sound of the whole App beside its sources. It holds what the player set —
// a master volume and a mute — kept for the App's life, and the one-shots asked for since
// the sound backend last took them. A one-shot keeps its clip, volume and place here, so a
// sound asked for in the frame its source goes away (a button that opens another scene) is
// still heard. The game decides where the settings are stored; the engine only applies
// them. Reached through World::system<AudioMix>().
#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/system.h"

namespace zep {

class AudioMix : public System {
 public:
  explicit AudioMix(World&) { oneShots_.reserve(kMaxOneShots); }
  float volume = 1.0f;  // 0..1
  bool muted = false;
  // The gain everything is heard at.
  float gain() const { return muted ? 0.0f : (volume < 0 ? 0 : volume > 1 ? 1 : volume); }

  struct OneShot {
    std::string clip;
    float volume = 1;  // the source's volume times the one-shot's scale
    bool spatial = false;
    glm::vec3 position{0};
    float minDistance = 1, maxDistance = 100;
  };
  // Without a backend taking them (a headless run) only the newest are kept.
  static constexpr size_t kMaxOneShots = 32;
  OneShot& addOneShot() {
    if (oneShots_.size() == kMaxOneShots) oneShots_.erase(oneShots_.begin());
    return oneShots_.emplace_back();
  }
  const std::vector<OneShot>& oneShots() const { return oneShots_; }
  void clearOneShots() { oneShots_.clear(); }

 private:
  std::vector<OneShot> oneShots_;
};

}  // namespace zep
