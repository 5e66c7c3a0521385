/*
 * Keeps one OpenAL voice for each audio source found in the scene and brings it in line with that
 * source every time update runs. An update places the listener at the main camera, follows the
 * sources under the scene's roots, starts the queued one-shots on a separate pool of voices, then
 * frees the voices whose source was not met. A clip is loaded the first time its name is asked for
 * and its buffer is shared by whatever plays it. The private steps rely on update having made the
 * output's context current, since OpenAL calls act on that context.
 */
#include "engine/audio/al/sound_player.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>
#include <SDL.h>

#include <algorithm>

#include "engine/app/app.h"
#include "engine/audio/al/sound_output.h"
#include "engine/audio/audio_mix.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/image_file.h"

namespace zep::al {

namespace {

// A WAV file as 16-bit mono, or nothing.
bool loadWav(const std::string& path, std::vector<std::int16_t>& out, int& rate) {
  SDL_AudioSpec wavFormat{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(path.c_str(), &wavFormat, &data, &length)) return false;
  SDL_AudioCVT cvt{};
  // The target rate equals the file's own, so only sample format and channel count change. Mono
  // matters because OpenAL does not place multi-channel buffers in space. The result is negative
  // on failure, 0 when the data already fits and 1 when a conversion is needed.
  const int built = SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq,
                                      AUDIO_S16SYS, 1, wavFormat.freq);
  bool ok = built >= 0;
  if (ok) {
    // SDL converts in place, so the buffer needs room for the largest intermediate size: 1000
    // bytes of 8-bit mono grow to 2000 as 16-bit.
    std::vector<Uint8> work(static_cast<size_t>(length) *
                            static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::copy(data, data + length, work.begin());
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    ok = built == 0 || SDL_ConvertAudio(&cvt) == 0;
    const size_t bytes = built == 0 ? length : static_cast<size_t>(cvt.len_cvt);
    out.resize(bytes / 2);
    std::copy_n(work.data(), out.size() * 2, reinterpret_cast<Uint8*>(out.data()));
    rate = wavFormat.freq;
  }
  SDL_FreeWAV(data);
  return ok && !out.empty();
}

// alBufferData copies the samples, so the vector may go afterwards; the caller owns the returned
// buffer.
unsigned makeBuffer(const std::vector<std::int16_t>& samples, int rate) {
  ALuint b = 0;
  alGenBuffers(1, &b);
  alBufferData(b, AL_FORMAT_MONO16, samples.data(),
               static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), rate);
  return b;
}

// Our world is left-handed with +z forward; OpenAL's is right-handed with -z forward.
// Turning z round keeps left on the left.
void alVector(ALenum what, ALuint source, glm::vec3 v) { alSource3f(source, what, v.x, v.y, -v.z); }

// A voice heard from a place in the world (inverse distance beyond minDistance, no
// quieter past maxDistance), or at the listener.
void placeVoice(ALuint src, bool spatial, glm::vec3 position, float minDistance,
                float maxDistance) {
  if (!spatial) {
    // A position of zero relative to the listener, with no rolloff, leaves the volume to the gain
    // alone.
    alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(src, AL_POSITION, 0, 0, 0);
    alSourcef(src, AL_ROLLOFF_FACTOR, 0.0f);
    return;
  }
  alSourcei(src, AL_SOURCE_RELATIVE, AL_FALSE);
  alVector(AL_POSITION, src, position);
  // The reference distance divides in the falloff, so it stays above zero. With rolloff 1 the gain
  // is reference / distance: a minDistance of 2 heard from 8 away gives 0.25.
  alSourcef(src, AL_REFERENCE_DISTANCE, std::max(minDistance, 0.01f));
  alSourcef(src, AL_MAX_DISTANCE, std::max(maxDistance, minDistance));
  alSourcef(src, AL_ROLLOFF_FACTOR, 1.0f);
}

}  // namespace

// The filter calls are an OpenAL extension and are looked up at run time. While efx_ is null,
// muffling has no effect and sources play unfiltered.
struct SoundPlayer::Efx {
  LPALGENFILTERS gen = nullptr;
  LPALDELETEFILTERS del = nullptr;
  LPALFILTERI seti = nullptr;
  LPALFILTERF setf = nullptr;
};

// The output is held by reference and used again in the destructor, so it must outlive the player.
SoundPlayer::SoundPlayer(SoundOutput& output, std::string soundsDir)
    : output_(output), soundsDir_(std::move(soundsDir)) {
  if (!output_.open()) return;
  output_.makeCurrent();
  alGenSources(static_cast<ALsizei>(oneShotVoices_.size()), oneShotVoices_.data());
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  alDopplerFactor(0.0f);  // a passing truck keeps its note: pitch belongs to the engine
  live_.reserve(64);
  ALCcontext* context = alcGetCurrentContext();
  ALCdevice* device = context ? alcGetContextsDevice(context) : nullptr;
  if (device && alcIsExtensionPresent(device, "ALC_EXT_EFX")) {
    auto e = std::make_unique<Efx>();
    e->gen = reinterpret_cast<LPALGENFILTERS>(alGetProcAddress("alGenFilters"));
    e->del = reinterpret_cast<LPALDELETEFILTERS>(alGetProcAddress("alDeleteFilters"));
    e->seti = reinterpret_cast<LPALFILTERI>(alGetProcAddress("alFilteri"));
    e->setf = reinterpret_cast<LPALFILTERF>(alGetProcAddress("alFilterf"));
    // All four or none, so later code only has to test efx_.
    if (e->gen && e->del && e->seti && e->setf) efx_ = std::move(e);
  }
}

SoundPlayer::~SoundPlayer() {
  if (!output_.open()) return;
  output_.makeCurrent();
  stopAll();
  for (auto& [s, v] : voices_) {
    alDeleteSources(1, &v.source);
    if (v.filter && efx_) efx_->del(1, &v.filter);
  }
  // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
  // source.
  alDeleteSources(static_cast<ALsizei>(oneShotVoices_.size()), oneShotVoices_.data());
  for (auto& [name, b] : clips_)
    if (b) alDeleteBuffers(1, &b);
}

void SoundPlayer::addClip(std::string name, const std::vector<std::int16_t>& samples, int rate) {
  if (!output_.open()) return;
  output_.makeCurrent();
  auto it = clips_.find(name);
  if (it != clips_.end() && it->second) alDeleteBuffers(1, &it->second);
  clips_[std::move(name)] = makeBuffer(samples, rate);
}

unsigned SoundPlayer::clip(std::string_view name, App& app) {
  auto it = clips_.find(name);
  // A failed load is cached as 0 too, so a missing clip is logged and read from disk once, not on
  // every request.
  if (it != clips_.end()) return it->second;
  unsigned buffer = 0;
  std::vector<std::int16_t> samples;
  int rate = 0;
  // Clip names come from scene files: the same rule as picture names keeps them in the folder.
  if (isContentTextureName(name) &&
      loadWav(soundsDir_ + "/" + std::string(name) + ".wav", samples, rate))
    buffer = makeBuffer(samples, rate);
  else
    app.log().write("sound: the clip '" + std::string(name) + "' is missing or unreadable");
  clips_.emplace(std::string(name), buffer);
  return buffer;
}

void SoundPlayer::update(App& app) {
  if (!output_.open()) return;
  output_.makeCurrent();
  ++frame_;
  alListenerf(AL_GAIN, app.system<AudioMix>().gain());
  placeListener(app);
  held_ = app.time().timeScale() <= 0.0f;
  live_.clear();
  for (const auto& root : app.roots()) root->getComponentsInChildren(live_);
  for (AudioSource* s : live_) {
    auto [it, added] = voices_.try_emplace(s);
    Voice& v = it->second;
    if (added) alGenSources(1, &v.source);
    // Marks the voice as met in this update; the sweep below frees those still carrying an older
    // number.
    v.seen = frame_;
    follow(*s, v, app);
  }
  AudioMix& mix = app.system<AudioMix>();
  for (const AudioMix::OneShot& shot : mix.oneShots()) playOneShot(shot, app);
  mix.clearOneShots();
  // Sources that went away (destroyed, or their object switched off) fall silent.
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (it->second.seen != frame_) {
      alSourceStop(it->second.source);
      alDeleteSources(1, &it->second.source);
      if (it->second.filter && efx_) efx_->del(1, &it->second.filter);
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
  sounding_ = countSounding();
  peak_ = std::max(peak_, sounding_);
}

int SoundPlayer::countSounding() const {
  int n = 0;
  // A voice whose clip failed to load counts as playing in its flags but has buffer 0, so it is
  // left out here. One-shot voices have no flags, so OpenAL is asked for their state.
  for (const auto& [s, v] : voices_) n += v.playing && !v.paused && v.buffer;
  for (ALuint src : oneShotVoices_) {
    ALint state = AL_STOPPED;
    alGetSourcei(src, AL_SOURCE_STATE, &state);
    n += state == AL_PLAYING;
  }
  return n;
}

void SoundPlayer::placeListener(App& app) {
  const Camera* camera = Camera::main(app);
  if (!camera) {
    alListener3f(AL_POSITION, 0, 0, 0);
    return;
  }
  const Transform& t = camera->transform();
  const glm::vec3 p = t.position(), f = t.forward(), u = t.up();
  alListener3f(AL_POSITION, p.x, p.y, -p.z);
  // Forward, then up, with z negated as in alVector: a camera looking along (0, 0, 1) becomes (0,
  // 0, -1).
  const ALfloat orientation[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
  alListenerfv(AL_ORIENTATION, orientation);
}

void SoundPlayer::place(unsigned source, const AudioSource& s) {
  placeVoice(source, s.spatial, s.spatial ? s.transform().position() : glm::vec3(0), s.minDistance,
             s.maxDistance);
}

void SoundPlayer::applyMuffle(const AudioSource& s, Voice& v) {
  const float muffle = std::clamp(s.muffle, 0.0f, 1.0f);
  if (!efx_ || muffle == v.muffle) return;
  v.muffle = muffle;
  if (!v.filter) {
    efx_->gen(1, &v.filter);
    efx_->seti(v.filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
  }
  efx_->setf(v.filter, AL_LOWPASS_GAIN, 1.0f);
  // High frequencies fall from full at muffle 0 to 0.05 at muffle 1; 0.5 gives 0.525.
  efx_->setf(v.filter, AL_LOWPASS_GAINHF, 1.0f - 0.95f * muffle);
  // A source takes the filter's settings when it is attached, so it must be attached again after
  // each change.
  alSourcei(v.source, AL_DIRECT_FILTER, muffle > 0 ? static_cast<ALint>(v.filter) : AL_FILTER_NULL);
}

void SoundPlayer::follow(const AudioSource& s, Voice& v, App& app) {
  const ALuint src = v.source;
  alSourcef(src, AL_PITCH, std::clamp(s.pitch, 0.01f, 8.0f));
  alSourcef(src, AL_GAIN, std::clamp(s.volume, 0.0f, 1.0f));
  alSourcei(src, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
  place(src, s);
  applyMuffle(s, v);
  const bool restart = s.playCount() != v.plays;
  v.plays = s.playCount();
  if (!s.isActiveAndEnabled() || (!s.isPlaying() && !s.isPaused())) {
    if (v.playing) alSourceStop(src);
    v.playing = v.paused = false;
    return;
  }
  if (s.isPaused() || (held_ && v.playing)) {  // keeps its place; nothing to hold unstarted
    if (v.playing && !v.paused) alSourcePause(src);
    // A source paused before its voice ever started stays unpaused here, so it later takes the
    // start branch rather than the resume one.
    v.paused = v.playing;
    return;
  }
  // A changed play count starts the clip over even if the voice is already playing.
  if (restart || !v.playing) {
    const unsigned buffer = clip(s.clip, app);
    // OpenAL rejects a new buffer on a playing or paused source, so the voice is stopped first.
    alSourceStop(src);
    alSourcei(src, AL_BUFFER, static_cast<ALint>(buffer));
    v.buffer = buffer;
    if (buffer) alSourcePlay(src);
    // Set even without a buffer, so a missing clip is not started again on each update.
    v.playing = true;
    v.paused = false;
  } else if (v.paused) {
    alSourcePlay(src);
    v.paused = false;
  }
}

void SoundPlayer::playOneShot(const AudioMix::OneShot& shot, App& app) {
  const unsigned buffer = clip(shot.clip, app);
  if (!buffer) return;
  // Voices are taken in turn, so when the whole pool is busy the one-shot started longest ago is
  // cut off.
  const ALuint src = oneShotVoices_[nextOneShot_];
  nextOneShot_ = (nextOneShot_ + 1) % oneShotVoices_.size();
  alSourceStop(src);
  alSourcei(src, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(src, AL_LOOPING, AL_FALSE);
  alSourcef(src, AL_PITCH, 1.0f);
  placeVoice(src, shot.spatial, shot.position, shot.minDistance, shot.maxDistance);
  alSourcef(src, AL_GAIN, std::clamp(shot.volume, 0.0f, 1.0f));
  alSourcePlay(src);
}

// Voices are kept with their flags cleared, so a source still playing at the next update starts
// its clip from the beginning.
void SoundPlayer::stopAll() {
  if (!output_.open()) return;
  output_.makeCurrent();
  for (auto& [s, v] : voices_) {
    alSourceStop(v.source);
    v.playing = v.paused = false;
  }
  for (ALuint src : oneShotVoices_) alSourceStop(src);
}

}  // namespace zep::al
