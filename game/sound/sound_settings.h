// The player's sound settings in the preference store: the master volume in percent under
// "sesduzeyi" ("ses düzeyi": sound level, 0 to 100, 100 when absent) and the mute under
// "sessiz" ("silent": 1 muted, 0 or absent heard). Read into the App's AudioMix when a
// scene with sounds starts, so they hold from the first frame of every run.
#pragma once

namespace zep {
class App;
}

namespace game::sound {

inline constexpr const char* kVolumeKey = "sesduzeyi";
inline constexpr const char* kMuteKey = "sessiz";

// Reads both records into the mix; a volume outside 0..100 is taken as the nearer end.
void applySoundSettings(zep::App& app);
// Mutes or unmutes now and keeps the choice.
void setMuted(zep::App& app, bool muted);
bool isMuted(zep::App& app);

}  // namespace game::sound
