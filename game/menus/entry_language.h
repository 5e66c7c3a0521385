// The entry and board-text screens choose their scenes by the language preference "dil":
// exactly "eng" is English, anything else (or nothing) Turkish.
#pragma once

#include <string>

#include "engine/prefs/pref_store.h"

namespace game::menus {

inline constexpr const char* kLanguageKey = "dil";

inline bool englishChosen(const zep::PrefStore& prefs) {
  return prefs.getString(kLanguageKey) == "eng";
}
inline const char* entryScene(const zep::PrefStore& prefs) {
  return englishChosen(prefs) ? "girissayfasieng" : "girissayfasitr";
}
inline const char* languageScene(const zep::PrefStore& prefs) {
  return englishChosen(prefs) ? "dilseceng" : "dilsectr";
}

}  // namespace game::menus
