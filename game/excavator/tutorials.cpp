/*
 * Binds the tutorials' hints and click handlers by name and holds the steps they share. When a
 * component awakes, openOrSkip reads its preference and shows either the overlay or the playable
 * content. Each click then starts a beklet routine that reveals the next hint, until skip_Click
 * swaps overlay for content and records the tutorial as done. openOrSkip has to run before
 * skip_Click, because it sets the key that skip_Click writes.
 */
#include "game/excavator/tutorials.h"

#include "engine/app/app.h"
#include "engine/core/scene_object.h"
#include "engine/ui/click_event.h"

namespace game::excavator {

// The hint and overlay members are inherited, yet each concrete class registers them itself.
// `key_` is left out because awake supplies it.
ZEP_REGISTER(Tutorial1, "Tutorial1") {
  f.field("yukari", &Tutorial1::yukari);
  f.field("asagi", &Tutorial1::asagi);
  f.field("agizyukari", &Tutorial1::agizyukari);
  f.field("agizasagi", &Tutorial1::agizasagi);
  f.field("skip", &Tutorial1::skip);
  f.field("tutorial", &Tutorial1::tutorial);
  f.field("levelscene", &Tutorial1::levelscene);
}

ZEP_REGISTER(Tutorial2, "Tutorial2") {
  f.field("yukari", &Tutorial2::yukari);
  f.field("asagi", &Tutorial2::asagi);
  f.field("agizyukari", &Tutorial2::agizyukari);
  f.field("agizasagi", &Tutorial2::agizasagi);
  f.field("skip", &Tutorial2::skip);
  f.field("tutorial", &Tutorial2::tutorial);
  f.field("levelscene", &Tutorial2::levelscene);
}

ZEP_REGISTER(Tutorial3, "Tutorial3") {
  using T = Tutorial3;
  f.field("ikincikisimasagi", &T::ikincikisimasagi);
  f.field("ikincikisimyukari", &T::ikincikisimyukari);
  f.field("agizacma", &T::agizacma);
  f.field("agizkapama", &T::agizkapama);
  f.field("yukari", &T::yukari);
  f.field("asagi", &T::asagi);
  f.field("dortayakasagi", &T::dortayakasagi);
  f.field("dortayakyukari", &T::dortayakyukari);
  f.field("uzatma", &T::uzatma);
  f.field("kisaltma", &T::kisaltma);
  f.field("soladonme", &T::soladonme);
  f.field("sagadonme", &T::sagadonme);
  f.field("skip", &T::skip);
  f.field("tutorial", &T::tutorial);
  f.field("levelscene", &T::levelscene);
}

// Each handler is bound to the click of the on-screen button it is named after.
ZEP_CLICK_ACTION(Tutorial1, "yukari_click", &Tutorial1::yukari_click);
ZEP_CLICK_ACTION(Tutorial1, "asagi_click", &Tutorial1::asagi_click);
ZEP_CLICK_ACTION(Tutorial1, "agizyukari_click", &Tutorial1::agizyukari_click);
ZEP_CLICK_ACTION(Tutorial1, "agizasagi_click", &Tutorial1::agizasagi_click);
ZEP_CLICK_ACTION(Tutorial1, "skip_Click", &Tutorial1::skip_Click);
ZEP_CLICK_ACTION(Tutorial2, "yukari_click", &Tutorial2::yukari_click);
ZEP_CLICK_ACTION(Tutorial2, "asagi_click", &Tutorial2::asagi_click);
ZEP_CLICK_ACTION(Tutorial2, "agizyukari_click", &Tutorial2::agizyukari_click);
ZEP_CLICK_ACTION(Tutorial2, "agizasagi_click", &Tutorial2::agizasagi_click);
ZEP_CLICK_ACTION(Tutorial2, "skip_Click", &Tutorial2::skip_Click);
// Tutorial3's bindings follow the order of its chain: each handler shows the hint whose own
// handler is bound on the next line, and the last one shows `skip`. No handler shows the first
// hint, ikincikisimyukari.
ZEP_CLICK_ACTION(Tutorial3, "ikincikisimyukari_click", &Tutorial3::ikincikisimyukari_click);
ZEP_CLICK_ACTION(Tutorial3, "ikincikisimasagi_click", &Tutorial3::ikincikisimasagi_click);
ZEP_CLICK_ACTION(Tutorial3, "agizacma_click", &Tutorial3::agizacma_click);
ZEP_CLICK_ACTION(Tutorial3, "agizkapama_click", &Tutorial3::agizkapama_click);
ZEP_CLICK_ACTION(Tutorial3, "asagi_click", &Tutorial3::asagi_click);
ZEP_CLICK_ACTION(Tutorial3, "yukari_click", &Tutorial3::yukari_click);
ZEP_CLICK_ACTION(Tutorial3, "dortayakasagi_click", &Tutorial3::dortayakasagi_click);
ZEP_CLICK_ACTION(Tutorial3, "dortayakyukari_click", &Tutorial3::dortayakyukari_click);
ZEP_CLICK_ACTION(Tutorial3, "uzatma_click", &Tutorial3::uzatma_click);
ZEP_CLICK_ACTION(Tutorial3, "kisaltma_click", &Tutorial3::kisaltma_click);
ZEP_CLICK_ACTION(Tutorial3, "soladonme_click", &Tutorial3::soladonme_click);
ZEP_CLICK_ACTION(Tutorial3, "sagadonme_click", &Tutorial3::sagadonme_click);
ZEP_CLICK_ACTION(Tutorial3, "skip_Click", &Tutorial3::skip_Click);

void TutorialBase::openOrSkip(const char* key) {
  // Only the pointer is kept, so the string must outlive the component; the awake methods pass
  // literals, which do.
  key_ = key;
  // Any stored value other than 0 counts as done.
  const bool done = zep::appOf(*this).prefs().getInt(key, 0) != 0;
  // Overlay and content are always set to opposite states. With nothing stored getInt gives the
  // default 0, so the overlay shows and the content is hidden.
  tutorial->setActive(!done);
  levelscene->setActive(done);
}

// `gmj` is taken by value so that the routine holds its own reference across the wait; a reference
// parameter would depend on the caller's object still being there half a second later.
zep::Routine TutorialBase::beklet(zep::Ref<zep::SceneObject> gmj) {
  co_await zep::WaitSeconds{0.5f};
  gmj->setActive(true);
}

void TutorialBase::skip_Click() {
  // Leaves the scene in the same state openOrSkip sets for a finished tutorial, so play goes on
  // without a reload.
  tutorial->setActive(false);
  levelscene->setActive(true);
  // Each tutorial has its own key, so closing one leaves the others still to be shown.
  zep::appOf(*this).prefs().setInt(key_, 1);
}

}  // namespace game::excavator
