// LevelSounds: the sounds of a level run as a whole, on the level's HUD object.
//  - A sting when the run ends: "win" when it is won (the results show stars), "lose" when
//    it is lost (time out, crashed cargo).
//  - A tick at each step of a parking bay's countdown (3, 2, 1, 0) while the truck holds in
//    the bay.
//  - The motor of every road barrier while its arm swings: each barrier gets a
//    BarrierMotor and a looping source on its arm when the level starts.
//  - A thud for every load that strikes something, by how fast it struck: when the level
//    starts, each load (an object with the cargo's ground check) gets a LoadThud and a
//    source of its own.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/ui_text.h"
#include "game/levelflow/level_manager.h"

namespace game::goals {
class ParkingManager;
}

namespace game::sound {

class LevelSounds : public zep::Behaviour {
  ZEP_COMPONENT(LevelSounds)
 public:
  zep::Ref<levelflow::LevelManager> levelManager;
  zep::Ref<zep::AudioSource> stingSound;  // one-shots: win, lose, ticks

  void start() override;
  void update() override;

 private:
  struct Countdown {
    zep::Ref<goals::ParkingManager> bay;
    std::string shown;  // the count last heard; empty while none shows
  };
  std::vector<Countdown> countdowns_;
  bool ended_ = false;
};

// LoadThud: a load's knock when it lands on the bed, another load or the ground. The
// volume grows with the speed of the impact, from `quietSpeed` (nothing below it: a load
// settling) to `loudSpeed` (full volume); a load that rattles is heard at most once every
// `gap` seconds.
class LoadThud : public zep::Behaviour {
  ZEP_COMPONENT(LoadThud)
 public:
  zep::Ref<zep::AudioSource> source;  // empty: the one on this object
  float quietSpeed = 0.8f;
  float loudSpeed = 6.0f;
  float gap = 0.12f;

  void onCollisionEnter(const zep::Collision& collision) override;

  // The volume scale of an impact at `speed` m/s (0: not heard).
  float loudness(float speed) const;

 private:
  double last_ = -1e9;
};

}  // namespace game::sound
