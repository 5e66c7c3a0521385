// oyunskorekrni ("oyun skor ekranı": game score screen): one button of the results panel
// on a screen-space element — back to the level map, play the level again, or the next
// level. It lays itself out from the screen size when it starts (square, a sixth and a
// half of the screen width, in one row at a quarter of the height) and acts on touches
// only: a mouse click does nothing. Each press switches on the interstitial show object
// and keeps the attempt counter "carpmak" (1 after menu and next level, +1 per replay).
#pragma once

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_image.h"

namespace game::levelflow {

// Kind of results button (Spanish: menu, repeat, next).
enum class Botton { menu = 0, repetir = 1, siguiente = 2 };

class oyunskorekrni : public zep::Behaviour {
  ZEP_COMPONENT(oyunskorekrni)
 public:
  Botton tipoBotton = Botton::menu;          // which button this is
  zep::Ref<zep::SceneObject> reklamgosterr;  // "reklam göster": inactive interstitial show object

  void start() override;
  void update() override;

 private:
  void press();
  zep::Ref<zep::UiImage> element_;  // the element on this button's object
};

}  // namespace game::levelflow

ZEP_ENUM(game::levelflow::Botton, "menu", "repetir", "siguiente");
