// yukbindir ("load the cargo"): the loading zone of a level with numbered loads. Each load
// named "yuk1" … "yuk15" counts once however often it arrives; the zone shows
// delivered/required and wins the run 3 seconds after the count reaches maxyuk. Every
// arrival while the count is complete (any collider at all) leads to another Win 3 seconds
// later; the run's end is not looked at.
#pragma once

#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/ui_text.h"
#include "game/levelflow/level_manager.h"

namespace game::goals {

class yukbindir : public zep::Behaviour {
  ZEP_COMPONENT(yukbindir)
 public:
  static constexpr int kLoadNames = 15;  // "yuk1" … "yuk15"

  zep::Ref<levelflow::LevelManager> levelManager;
  zep::Ref<zep::UiText> txtkargo2;    // "kargo": cargo; shows sayi/maxyuk
  int maxyuk = 0;                     // "max yük": loads required (15 at most can arrive)
  int sayi = 0;                       // "sayı": number of distinct loads arrived
  std::array<int, kLoadNames> yuk{};  // yuk1 … yuk15: 1 once that load has arrived

  void start() override;
  void onTriggerEnter(zep::Collider& other) override;

 private:
  zep::Routine arrival(std::string name);
};

}  // namespace game::goals
