/*
 * Keeps the last pointer event as a number that holds until the opposite event arrives.
 */
#include "game/driving/oyun_kontrol_tik.h"

namespace game::driving {

ZEP_REGISTER(oyunKontrol_Tik, "oyunKontrol_Tik") {
  f.field("tiklandi", &oyunKontrol_Tik::tiklandi);
}

void oyunKontrol_Tik::onPointerDown() { tiklandi = 1; }
void oyunKontrol_Tik::onPointerUp() { tiklandi = 0; }

}  // namespace game::driving
