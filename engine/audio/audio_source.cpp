/*
 * Holds the playing state of a source as two flags and a count of starts, and makes no sound
 * itself. One-shots leave the component at once as records in the world's AudioMix. Enabling and
 * disabling go through the same play() and stop() that game code calls.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_mix.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace zep {

ZEP_REGISTER(AudioSource, "AudioSource") {
  f.field("clip", &AudioSource::clip);
  f.field("volume", &AudioSource::volume);
  f.field("pitch", &AudioSource::pitch);
  f.field("loop", &AudioSource::loop);
  f.field("playOnAwake", &AudioSource::playOnAwake);
  f.field("spatial", &AudioSource::spatial);
  f.field("minDistance", &AudioSource::minDistance);
  f.field("maxDistance", &AudioSource::maxDistance);
  f.field("muffle", &AudioSource::muffle);
}

// A copy (a cloned template) starts silent: playing is a state of the live source, not
// designer data.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      clip(o.clip),
      volume(o.volume),
      pitch(o.pitch),
      loop(o.loop),
      playOnAwake(o.playOnAwake),
      spatial(o.spatial),
      minDistance(o.minDistance),
      maxDistance(o.maxDistance),
      muffle(o.muffle) {}

// The count rises even if the source already plays, since isPlaying() alone would not show a
// restart. An empty clip returns first and leaves a running state as it is.
void AudioSource::play() {
  if (clip.empty()) return;
  playing_ = true;
  paused_ = false;
  ++plays_;
}

void AudioSource::stop() {
  playing_ = false;
  paused_ = false;
}

// A stopped source ignores this, and unPause() never sets `playing_`, so neither can start a
// sound.
void AudioSource::pause() {
  if (playing_) paused_ = true;
}

void AudioSource::unPause() { paused_ = false; }

void AudioSource::playOneShot(std::string_view oneShotClip, float volumeScale) {
  if (oneShotClip.empty()) return;
  ++oneShots_;
  lastOneShot_.assign(oneShotClip);
  lastOneShotScale_ = volumeScale;
  // Fill the record before queueing another: the reference points into a vector whose elements the
  // next addOneShot() may shift.
  AudioMix::OneShot& shot = world().system<AudioMix>().addOneShot();
  shot.clip.assign(oneShotClip);
  shot.volume = volume * volumeScale;
  shot.spatial = spatial;
  shot.position = transform().position();
  shot.minDistance = minDistance;
  shot.maxDistance = maxDistance;
}

void AudioSource::onEnable() {
  if (playOnAwake) play();
}

// A source that goes off (disabled, or its object deactivated) falls silent.
void AudioSource::onDisable() { stop(); }

}  // namespace zep
