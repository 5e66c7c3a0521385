#include "game/levelflow/level_description.h"

#include "engine/app/app.h"
#include "engine/ui/ui_text.h"

namespace game::levelflow {

ZEP_REGISTER(LevelDescription, "LevelDescription") {
  f.field("en", &LevelDescription::en);
  f.field("tr", &LevelDescription::tr);
}

const std::string& LevelDescription::textFor(std::string_view language) const {
  // A Turkish line left empty falls back to the English one rather than showing nothing.
  return language == "tr" && !tr.empty() ? tr : en;
}

void LevelDescription::start() {
  zep::SceneObject* line = world().findPath(kLinePath);
  zep::UiText* text = line ? line->getComponent<zep::UiText>() : nullptr;
  if (!text) {
    world().log().write("LevelDescription: the scene has no description line at " +
                        std::string(kLinePath));
    return;
  }
  text->setText(textFor(zep::appOf(*this).prefs().getString("dil", "eng")));
}

}  // namespace game::levelflow
