// LevelDescription: what this level asks of the player, in the level's own words ("Back the
// trailer into bay 2"), in English and Turkish. When it starts it writes the text for the
// language preference "dil" ("tr" reads Turkish, every other language English) into the
// HUD's description line, the text under the task line of the level's HUD (the object
// "Level/Canvas/Description" of the level_hud template), so it shows and hides with the
// task and the clock.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace game::levelflow {

class LevelDescription : public zep::Behaviour {
  ZEP_COMPONENT(LevelDescription)
 public:
  std::string en;  // English text
  std::string tr;  // Turkish text

  // The HUD line the text goes to, as the level_hud template names it.
  static constexpr std::string_view kLinePath = "Level/Canvas/Description";

  // The text for a language code as stored in "dil".
  const std::string& textFor(std::string_view language) const;

  void start() override;
};

}  // namespace game::levelflow
