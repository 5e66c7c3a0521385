// AudioMix: what the player set for the whole of the sound — a master volume and a mute —
// kept for the App's life and read by the sound backend each frame. The game decides where
// the setting is stored; the engine only applies it. Reached through
// World::system<AudioMix>().
#pragma once

#include "engine/core/system.h"

namespace zep {

class AudioMix : public System {
 public:
  explicit AudioMix(World&) {}
  float volume = 1.0f;  // 0..1
  bool muted = false;
  // The gain everything is heard at.
  float gain() const { return muted ? 0.0f : (volume < 0 ? 0 : volume > 1 ? 1 : volume); }
};

}  // namespace zep
