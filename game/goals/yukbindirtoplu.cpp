/*
 * Each arrival starts a routine that ends at once, adds one to the shared sayi and redraws, or
 * waits and calls Win.
 */
#include "game/goals/yukbindirtoplu.h"

#include "engine/physics/collider.h"

namespace game::goals {

ZEP_REGISTER(yukbindirtoplu, "yukbindirtoplu") {
  f.field("levelManager", &yukbindirtoplu::levelManager);
  f.field("maxyuk", &yukbindirtoplu::maxyuk);
  f.field("sayi", &yukbindirtoplu::sayi);
  f.field("txtkargo", &yukbindirtoplu::txtkargo);
}

void yukbindirtoplu::start() { txtkargo->setText("0/" + std::to_string(maxyuk)); }

void yukbindirtoplu::onTriggerEnter(zep::Collider& other) {
  startRoutine(arrival(other.object().name() == "yuk"));
}

zep::Routine yukbindirtoplu::arrival(bool isLoad) {
  if (!isLoad) co_return;
  // Widened so that no value a scene can hold overflows the test.
  if (static_cast<long long>(sayi) < static_cast<long long>(maxyuk) - 1) {
    // With maxyuk 3, two arrivals take sayi to 1 and 2; the third finds 2 < 2 false and goes on to
    // the win, leaving sayi at 2.
    ++sayi;
    txtkargo->setText(std::to_string(sayi) + "/" + std::to_string(maxyuk));
    co_return;
  }
  co_await zep::WaitSeconds(3.0f);
  levelManager->Win();
}

}  // namespace game::goals
