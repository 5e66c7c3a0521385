// Plays an App's live AudioSources through an open SoundOutput: each source gets an OpenAL
// voice that follows its clip, playing and paused state, loop flag, pitch and volume once a
// frame; a new play() restarts the voice, and each one-shot the AudioMix holds plays on a
// voice of its own from a small pool (the oldest is taken when all are busy). Clips are WAV files
// in content/sounds, named like the source's clip, loaded once and kept; a clip that is missing or
// unreadable logs once and stays silent. With a closed output nothing happens.
//
// Space: the listener stands at the main camera, facing where it looks; spatial sources
// (and their one-shots) sound from their objects' places with inverse-distance roll-off and
// no Doppler shift, the others at the listener. A source's muffle is a low-pass filter on
// its voice (where OpenAL has its effects extension). The AudioMix's gain is the listener's
// gain. While the game's clock is held (time scale 0: the pause screen) the sources' voices
// pause and take up where they were when it runs again; one-shots still play, so the pause
// screen's own buttons are heard.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_mix.h"

namespace zep {
class App;
class AudioSource;
}  // namespace zep

namespace zep::al {

class SoundOutput;

class SoundPlayer {
 public:
  SoundPlayer(SoundOutput& output, std::string soundsDir);
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // Adds a clip from 16-bit mono samples (tests, generated sounds); replaces one of the name.
  void addClip(std::string name, const std::vector<std::int16_t>& samples, int rate);
  // Once a frame, after the App's frame: brings the voices in line with the sources.
  void update(App& app);
  // Silences everything (the window lost focus, the run ends).
  void stopAll();

  size_t voiceCount() const { return voices_.size(); }
  // Voices sounding after the last update (sources playing and one-shots not yet over), and
  // the most there have been at once.
  int voicesSounding() const { return sounding_; }
  int peakVoices() const { return peak_; }

 private:
  struct Voice {
    unsigned source = 0;
    std::uint64_t plays = 0;
    unsigned seen = 0;
    bool playing = false, paused = false;
    unsigned buffer = 0;
    unsigned filter = 0;  // the low-pass filter, made when the source first muffles
    float muffle = 0.0f;  // as last applied
  };
  unsigned clip(std::string_view name, App& app);  // 0: none
  void follow(const AudioSource& s, Voice& v, App& app);
  void playOneShot(const AudioMix::OneShot& shot, App& app);
  void place(unsigned source, const AudioSource& s);
  void placeListener(App& app);
  void applyMuffle(const AudioSource& s, Voice& v);
  int countSounding() const;

  SoundOutput& output_;
  std::string soundsDir_;
  std::map<std::string, unsigned, std::less<>> clips_;  // 0 for a clip that failed to load
  std::unordered_map<const AudioSource*, Voice> voices_;
  std::array<unsigned, 8> oneShotVoices_{};
  size_t nextOneShot_ = 0;
  std::vector<AudioSource*> live_;
  unsigned frame_ = 0;
  bool held_ = false;  // the game's clock is held: source voices pause
  int sounding_ = 0, peak_ = 0;
  struct Efx;
  std::unique_ptr<Efx> efx_;  // the effects extension's filter calls, when there is one
};

}  // namespace zep::al
