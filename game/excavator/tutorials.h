// The excavator's one-time tutorials. Each is a chain of hint objects over the scene: the
// handler bound to a hinted button's click shows the next hint half a second later, and the
// last hint is a close button (`skip`) that hides the overlay, shows the playable content
// and stores 1 under the tutorial's preference key, so the tutorial never opens again.
// Tutorial1 and Tutorial2 teach the four front-loader buttons, Tutorial3 the twelve
// rear-arm and leg buttons. Hint names are the buttons' (Turkish): yukarı/aşağı up/down,
// ağız yukarı/aşağı bucket tilt up/down, ağız açma/kapama bucket open/close, ikinci kısım
// second section, dört ayak the legs, uzatma/kısaltma extend/retract, sola/sağa dönme
// swing left/right.
#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace game::excavator {

// What every tutorial shares: the overlay, the content, the close handler and `beklet`.
class TutorialBase : public zep::Behaviour {
 public:
  zep::Ref<zep::SceneObject> skip;        // the closing button, the chain's last hint
  zep::Ref<zep::SceneObject> tutorial;    // the whole overlay
  zep::Ref<zep::SceneObject> levelscene;  // the playable content, hidden meanwhile

  // "bekletmek": to keep waiting. Shows `gmj` 0.5 s of game time later; every call is a
  // routine of its own and nothing cancels it.
  zep::Routine beklet(zep::Ref<zep::SceneObject> gmj);
  void skip_Click();

 protected:
  void openOrSkip(const char* key);  // when the component is created
  void show(const zep::Ref<zep::SceneObject>& hint) { startRoutine(beklet(hint)); }
  const char* key_ = "";
};

// The front-loader chain; the two differ only in their preference key.
class FrontLoaderTutorial : public TutorialBase {
 public:
  zep::Ref<zep::SceneObject> yukari, asagi, agizyukari, agizasagi;

  void yukari_click() { show(asagi); }
  void asagi_click() { show(agizyukari); }
  void agizyukari_click() { show(agizasagi); }
  void agizasagi_click() { show(skip); }
};

class Tutorial1 : public FrontLoaderTutorial {
  ZEP_COMPONENT(Tutorial1)
 public:
  void awake() override { openOrSkip("tutorial1"); }
};

class Tutorial2 : public FrontLoaderTutorial {
  ZEP_COMPONENT(Tutorial2)
 public:
  void awake() override { openOrSkip("tutorial2"); }
};

class Tutorial3 : public TutorialBase {
  ZEP_COMPONENT(Tutorial3)
 public:
  zep::Ref<zep::SceneObject> ikincikisimasagi, ikincikisimyukari, agizacma, agizkapama, yukari,
      asagi, dortayakasagi, dortayakyukari, uzatma, kisaltma, soladonme, sagadonme;

  void ikincikisimyukari_click() { show(ikincikisimasagi); }
  void ikincikisimasagi_click() { show(agizacma); }
  void agizacma_click() { show(agizkapama); }
  void agizkapama_click() { show(asagi); }
  void asagi_click() { show(yukari); }
  void yukari_click() { show(dortayakasagi); }
  void dortayakasagi_click() { show(dortayakyukari); }
  void dortayakyukari_click() { show(uzatma); }
  void uzatma_click() { show(kisaltma); }
  void kisaltma_click() { show(soladonme); }
  void soladonme_click() { show(sagadonme); }
  void sagadonme_click() { show(skip); }

  void awake() override { openOrSkip("tutorial3"); }
};

}  // namespace game::excavator
