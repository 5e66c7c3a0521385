/*
 * Keeps the preference store and the App's AudioMix in step: loading copies store to mix, muting
 * writes both, and isMuted() reads only the mix, so settings must be applied before it is asked.
 */
#include "game/sound/sound_settings.h"

#include <algorithm>

#include "engine/app/app.h"
#include "engine/audio/audio_mix.h"

namespace game::sound {

void applySoundSettings(zep::App& app) {
  zep::AudioMix& mix = app.system<zep::AudioMix>();
  const int volume = std::clamp(app.prefs().getInt(kVolumeKey, 100), 0, 100);
  mix.volume = static_cast<float>(volume) / 100.0f;
  mix.muted = app.prefs().getInt(kMuteKey, 0) != 0;
}

void setMuted(zep::App& app, bool muted) {
  app.prefs().setInt(kMuteKey, muted ? 1 : 0);
  app.system<zep::AudioMix>().muted = muted;
}

bool isMuted(zep::App& app) { return app.system<zep::AudioMix>().muted; }

}  // namespace game::sound
