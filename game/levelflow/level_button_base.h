// The shared work of the level map's buttons (LoadLevelButton for levels 1–21,
// LoadLevelButton1 for 1–29): every frame each button rebuilds its look from the saved
// progress — its level's picture and stars when unlocked, the padlock and the empty stars
// when locked — and a touch on an unlocked button opens the level through the loading
// scene (a mouse click on desktop). Each variant keeps its own static tables.
//
// Variant requirements: static `levels`, `levelStars` (vectors of N strings) and
// `totalLevels`; an `onTouchOpen()` hook run before a touch opens the level.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/core/component.h"
#include "engine/ui/ui_image.h"
#include "game/levelflow/game_manager.h"

namespace game::levelflow {

template <class Variant, int N>
class LevelButtonBase : public zep::Behaviour {
 public:
  static constexpr int kLevelCount = N;

  LevelButtonBase() {
    levelReached.fill("locked");
    levelReached[0] = "unlocked";
    star.fill("0");
  }

  std::array<std::string, N> levelReached;  // levelReached1 … levelReachedN: lock values as read
  std::array<std::string, N> star;          // star1 … starN: star values as read
  int levelToLoad = 0;                      // the level this button opens
  bool nivelDesbloqueado = false;           // "nivel desbloqueado": this level is unlocked
  zep::Ref<zep::UiImage> levelStarss;       // the element showing this level's stars

  // The lock table of fresh progress: level 1 open, every other level locked.
  static std::vector<std::string> startingLocks() {
    std::vector<std::string> locks(N, "locked");
    locks[0] = "unlocked";
    return locks;
  }

  // The designer fields both variants share, in the order a variant's registration lists
  // them after its own.
  static void describeSharedFields(zep::FieldList<Variant>& f) {
    using Values = std::array<std::string, N>;
    for (int n = 1; n <= N; ++n)
      f.fieldAt("levelReached" + std::to_string(n),
                static_cast<Values Variant::*>(&Variant::levelReached), static_cast<size_t>(n - 1));
    for (int n = 1; n <= N; ++n)
      f.fieldAt("star" + std::to_string(n), static_cast<Values Variant::*>(&Variant::star),
                static_cast<size_t>(n - 1));
    f.field("levelToLoad", static_cast<int Variant::*>(&Variant::levelToLoad));
    f.field("nivelDesbloqueado", static_cast<bool Variant::*>(&Variant::nivelDesbloqueado));
    f.field("levelStarss", static_cast<zep::Ref<zep::UiImage> Variant::*>(&Variant::levelStarss));
  }

  // Opens "level_" + the given level number through the loading scene.
  virtual void CargarNivel(std::string levelToLoad) {  // "cargar nivel": load level
    GameManager::levelToLoad = "level_" + levelToLoad;
    this->world().loadScene("loading");
  }
  // Lock and star value of a level numbered from 1, from this variant's own tables.
  virtual std::string EstadoNivel(int level) { return Variant::levels[level - 1]; }
  virtual std::string EstrellasNivel(int level) { return Variant::levelStars[level - 1]; }

  void start() override {
    buildNames();
    refresh();
  }
  void update() override {
    if (refresh()) press();
  }

 private:
  // A picture looked up by name, kept once found (an absent one is looked up again).
  struct Picture {
    std::string name;
    zep::Texture texture;
  };

  void buildNames() {
    for (int n = 1; n <= N; ++n) {
      lockKeys_[n - 1] = lockKey(n);
      starKeys_[n - 1] = starKey(n);
    }
    lockedPicture_.name = "BotonLevelCandado";
    noStarsPicture_.name = "Stars_0";
    starsPicture_.name.reserve(16);
    wantedStars_.reserve(16);
    images_.reserve(4);
  }

  const zep::Texture& picture(Picture& p) {
    if (!p.texture.present()) p.texture = this->world().textures().load(p.name);
    return p.texture;
  }

  static void show(zep::UiImage& element, const zep::Texture& texture) {
    if (!(element.texture() == texture)) element.setTexture(texture);
  }

  // False when the refresh stopped early (the level number is out of range, or there is
  // no star element); the press is then skipped too.
  bool refresh() {
    zep::App& a = zep::appOf(*this);
    zep::PrefStore& prefs = a.prefs();
    Variant::totalLevels = static_cast<int>(Variant::levels.size());
    levelReached[0] = "unlocked";
    for (int n = 2; n <= N; ++n) levelReached[n - 1] = prefs.getString(lockKeys_[n - 1]);
    for (int n = 1; n <= N; ++n) star[n - 1] = prefs.getString(starKeys_[n - 1]);
    for (int n = 1; n <= N; ++n) {
      Variant::levels[n - 1] = levelReached[n - 1];
      Variant::levelStars[n - 1] = star[n - 1];
    }
    if (levelToLoad < 1 || levelToLoad > N) {
      // A button set up for a level this variant does not know: stop here, and say so once.
      if (!rangeLogged_)
        a.log().write(Variant::staticType().name + " on '" + this->object().path() +
                      "': levelToLoad " + std::to_string(levelToLoad) + " is outside 1.." +
                      std::to_string(N));
      rangeLogged_ = true;
      return false;
    }
    nivelDesbloqueado = EstadoNivel(levelToLoad) == "unlocked";

    images_.clear();
    this->object().getComponentsInChildren(images_);
    if (images_.size() < 2) throw zep::MissingReference();  // no star element
    levelStarss = images_[1];
    zep::UiImage& stars = *levelStarss;
    zep::UiImage& own = ownElement();
    if (nivelDesbloqueado) {
      // The picture follows the level the button opens now, should that change after start.
      if (levelPictureFor_ != levelToLoad) {
        levelPictureFor_ = levelToLoad;
        levelPicture_.name = "BotonLevel" + std::to_string(levelToLoad);
        levelPicture_.texture = zep::Texture();
      }
      show(own, picture(levelPicture_));
      wantedStars_.assign("Stars_");
      wantedStars_.append(EstrellasNivel(levelToLoad));
      if (starsPicture_.name != wantedStars_) {
        starsPicture_.name.assign(wantedStars_);
        starsPicture_.texture = zep::Texture();
      }
      show(stars, picture(starsPicture_));
    } else {
      show(own, picture(lockedPicture_));
      show(stars, picture(noStarsPicture_));
    }
    return true;
  }

  void press() {
    zep::App& a = zep::appOf(*this);
    if (a.device().isMobile()) {
      const zep::Input& input = a.input();
      for (int i = 0; i < input.touchCount(); ++i) {
        const zep::Touch& t = input.touch(i);
        if (t.phase == zep::TouchPhase::Began && ownElement().hitTest(t.position) &&
            nivelDesbloqueado) {
          static_cast<Variant*>(this)->onTouchOpen();
          CargarNivel(std::to_string(levelToLoad));
        }
      }
    } else if (a.input().mouseButtonDown(0) && ownElement().hitTest(a.input().mousePosition()) &&
               nivelDesbloqueado) {
      CargarNivel(std::to_string(levelToLoad));
    }
  }

  // The element on the button's own object (a level button always carries one).
  zep::UiImage& ownElement() {
    zep::UiImage* own = this->object().template getComponent<zep::UiImage>();
    if (!own) throw zep::MissingReference();
    return *own;
  }

  std::array<std::string, N> lockKeys_, starKeys_;
  Picture levelPicture_, lockedPicture_, noStarsPicture_, starsPicture_;
  std::string wantedStars_;
  std::vector<zep::UiImage*> images_;
  int levelPictureFor_ = 0;  // the level whose name levelPicture_ holds (0: none yet)
  bool rangeLogged_ = false;
};

}  // namespace game::levelflow
