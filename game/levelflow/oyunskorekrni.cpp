#include "game/levelflow/oyunskorekrni.h"

#include <climits>
#include <string>

#include "engine/app/app.h"
#include "game/levelflow/game_manager.h"
#include "game/levelflow/level_manager.h"

namespace game::levelflow {

ZEP_REGISTER(oyunskorekrni, "oyunskorekrni") {
  f.field("tipoBotton", &oyunskorekrni::tipoBotton);
  f.field("reklamgosterr", &oyunskorekrni::reklamgosterr);
}

void oyunskorekrni::start() {
  element_ = object().getComponent<zep::UiImage>();
  const int w = world().input().screenWidth();
  const int h = world().input().screenHeight();
  const float side = static_cast<float>(w) / 6.5f;

  // One value at a time, each read back from the element, as the layout was designed.
  zep::Rect r = element_->pixelInset();
  r.width = side;
  element_->setPixelInset(r);
  r = element_->pixelInset();
  r.height = side;
  element_->setPixelInset(r);
  r = element_->pixelInset();
  switch (tipoBotton) {
    case Botton::menu: r.x = static_cast<float>(w / 2 - w / 4); break;
    case Botton::repetir: r.x = static_cast<float>(w / 2 - w / 15); break;
    case Botton::siguiente: r.x = static_cast<float>(w / 9 + w / 2); break;
  }
  element_->setPixelInset(r);
  r = element_->pixelInset();
  r.y = static_cast<float>(h / 2 - h / 4);
  element_->setPixelInset(r);
}

void oyunskorekrni::update() {
  // The results panel is an overlay: while it holds the touches its buttons still see them.
  for (const zep::Touch& t : world().touchesFor(object()))
    if (t.phase == zep::TouchPhase::Began && element_->hitTest(t.position)) press();
}

void oyunskorekrni::press() {
  zep::App& a = zep::appOf(*this);
  switch (tipoBotton) {
    case Botton::menu:
      reklamgosterr->setActive(true);
      a.prefs().setInt(kAttemptCounterKey, 1);
      a.loadScene("main_menu");
      break;
    case Botton::repetir: {
      reklamgosterr->setActive(true);
      LevelManager::gameEnded = false;
      const int attempts = a.prefs().getInt(kAttemptCounterKey, 1);
      // A counter already at the top of the range stays there rather than wrapping.
      a.prefs().setInt(kAttemptCounterKey, attempts == INT_MAX ? attempts : attempts + 1);
      a.loadScene(a.sceneName());
      break;
    }
    case Botton::siguiente:
      reklamgosterr->setActive(true);
      LevelManager::gameEnded = false;
      GameManager::levelToLoad = "level_" + std::to_string(LevelManager::nextLevel);
      a.prefs().setInt(kAttemptCounterKey, 1);
      a.loadScene("loading");
      break;
  }
}

}  // namespace game::levelflow
