// AudioSource: a sound emitter on an object — one clip that plays (looped or not) with a
// pitch and a volume, plus one-shot plays of other clips over it. This component keeps the
// playing state that game code reads and sets; it does not decode or mix anything. The
// headless backend hears nothing and logs nothing per frame; a window backend reads the
// live sources and plays them through the sound device.
//
// Clips are named like textures: a sound file's name in content/sounds without extension.
// Headless runs do not know clip lengths, so a clip that does not loop counts as playing
// until it is stopped. Pitch is a playback-rate factor (1 = as recorded, 2 = an octave
// up); volume is a gain in 0..1.
//
// A `spatial` source is heard from its object's place in the world by a listener on the
// main camera: full volume out to `minDistance`, quieter beyond it (inverse distance),
// no quieter past `maxDistance`; pitch never shifts with motion. A source that is not
// spatial is heard as if at the listener (the player's own machine, screen sounds).
// `muffle` takes the high frequencies away (0 none, 1 nearly all): a sound heard through
// a wall or from inside a cab.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace zep {

class AudioSource : public Component {
  ZEP_COMPONENT(AudioSource)
 public:
  std::string clip;  // empty: nothing to play
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = false;  // starts when the source becomes active
  bool spatial = false;
  float minDistance = 6.0f;   // metres of full volume
  float maxDistance = 80.0f;  // metres beyond which it fades no further
  float muffle = 0.0f;        // 0..1 of the high frequencies taken away

  // Starts `clip` from its beginning (again, if it was playing). Nothing happens without a
  // clip.
  void play();
  void stop();
  void pause();
  void unPause();
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return playing_ && paused_; }

  // Plays another clip once over whatever plays, at volume × volumeScale, from where the
  // source is now; it does not change clip, pitch or the playing state. The App's AudioMix
  // keeps it for the backend, so it is heard even if the source goes away this frame.
  void playOneShot(std::string_view oneShotClip, float volumeScale = 1.0f);
  // What the backend (and tests) read of the one-shots: how many were asked for since the
  // source was created, and the last one's clip and volume scale.
  std::uint64_t oneShotCount() const { return oneShots_; }
  const std::string& lastOneShot() const { return lastOneShot_; }
  float lastOneShotScale() const { return lastOneShotScale_; }
  // How many times play() started the clip; a backend compares it to restart its voice.
  std::uint64_t playCount() const { return plays_; }

  AudioSource() = default;
  AudioSource(const AudioSource& o);

  void onEnable() override;
  void onDisable() override;

 private:
  bool playing_ = false;
  bool paused_ = false;
  std::uint64_t plays_ = 0;
  std::uint64_t oneShots_ = 0;
  std::string lastOneShot_;
  float lastOneShotScale_ = 1.0f;
};

}  // namespace zep
