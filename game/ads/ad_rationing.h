// The interstitial rationing rule: an advert is requested and shown only while the attempt
// counter "carpmak" reads 1, 2, 4 or 8 — the first runs of a level and then ever more
// rarely, and never after the eighth.
#pragma once

#include "engine/prefs/pref_store.h"

namespace game::ads {

constexpr bool qualifies(int attempt) {
  return attempt == 1 || attempt == 2 || attempt == 4 || attempt == 8;
}

// The attempt counter as the advert components read it: 1 when absent or unreadable.
inline int readAttemptCounter(const zep::PrefStore& prefs) { return prefs.getInt("carpmak", 1); }

}  // namespace game::ads
