// GameManager: the progress view. Mirrors the lock and star records of levels 1–21 from
// the preference store into two static tables every frame, publishes the number of levels
// the level run controller compares against, and holds the scene the loading screen opens.
//
// Saved progress (preference records): "level2".."level21" hold "unlocked" once the level
// before was won (never set back); "level1star".."level21star" hold the stars of the latest
// win as text; "carpmak" is the attempt counter (absent reads 1); "carxx" the pause-exit
// marker. Level 1 is always unlocked.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace game::levelflow {

class GameManager : public zep::Behaviour {
  ZEP_COMPONENT(GameManager)
 public:
  static constexpr int kLevelCount = 21;

  GameManager();

  // Lock value ("unlocked", or anything else for locked) of levels 1–21 as last read;
  // the designer-visible fields are levelReached1 … levelReached21.
  std::array<std::string, kLevelCount> levelReached;
  // Star value of levels 1–21 as last read (star1 … star21).
  std::array<std::string, kLevelCount> star;

  // One copy for the app run; they survive scene changes.
  static std::vector<std::string> levels;      // lock value of level i + 1 in element i
  static std::vector<std::string> levelStars;  // star value of level i + 1 in element i
  static int totalLevels;                      // 21 once a GameManager has started this run
  static std::string levelToLoad;              // scene the loading screen opens next

  // Lock value of a level numbered from 1 ("estado": state). Valid for 1 to 21.
  static std::string EstadoNivel(int level);
  // Star value of a level numbered from 1 ("estrellas": stars). Valid for 1 to 21.
  static std::string EstrellasNivel(int level);

  void start() override;
  void update() override;

 private:
  void refresh();
};

// Preference keys of the saved progress.
std::string lockKey(int level);  // "level" + N
std::string starKey(int level);  // "level" + N + "star"
inline constexpr const char* kAttemptCounterKey = "carpmak";
inline constexpr const char* kPauseExitKey = "carxx";

}  // namespace game::levelflow
