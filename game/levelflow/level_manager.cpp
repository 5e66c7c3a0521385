/*
 * Runs a level from its task text to its result: start resets the shared run state and begins the
 * countdown, and Clock takes a second off at each tick until the time is gone. Win and GameOver
 * both stop the clock and swap the game controls for the results panel. Win alone writes progress,
 * under the keys that GameManager reads back. The static members outlive the scene, so each start
 * has to set gameEnded and requireTrailerToWin afresh.
 */
#include "game/levelflow/level_manager.h"

#include <charconv>
#include <limits>

#include "engine/app/app.h"
#include "game/levelflow/game_manager.h"

namespace game::levelflow {

bool LevelManager::gameEnded = false;
bool LevelManager::requireTrailerToWin = false;
int LevelManager::nextLevel = 0;
ZEP_STATIC_NAMED("LevelManager.gameEnded", &LevelManager::gameEnded);
ZEP_STATIC_NAMED("LevelManager.requireTrailerToWin", &LevelManager::requireTrailerToWin);
ZEP_STATIC_NAMED("LevelManager.nextLevel", &LevelManager::nextLevel);

ZEP_REGISTER(LevelManager, "LevelManager") {
  f.field("canvas", &LevelManager::canvas);
  f.field("time", &LevelManager::time);
  f.field("timeFor3Stars", &LevelManager::timeFor3Stars);
  f.field("timeFor2Stars", &LevelManager::timeFor2Stars);
  f.field("romorkgereklimi", &LevelManager::romorkgereklimi);
  f.field("GUIGameControls", &LevelManager::GUIGameControls);
  f.field("GUIResults", &LevelManager::GUIResults);
  f.field("tcamera", &LevelManager::tcamera);
  f.field("tpause", &LevelManager::tpause);
  f.field("GUIButtonNextLevel", &LevelManager::GUIButtonNextLevel);
  f.field("TimerLabel", &LevelManager::TimerLabel);
  f.field("GUITask", &LevelManager::GUITask);
  f.field("starsResult", &LevelManager::starsResult);
  f.field("resultLabel", &LevelManager::resultLabel);
}

namespace {
// StopClock cancels by this name, so both places that start the timer must use it.
constexpr const char* kClockTimer = "Clock";

bool inLevelRange(int n) { return n >= 1 && n <= GameManager::kLevelCount; }
}  // namespace

void LevelManager::awake() { world().time().setTargetFrameRate(60); }

void LevelManager::start() {
  invokeRepeating(
      kClockTimer, [this] { Clock(); }, 1.0f, 1.0f);
  gameEnded = false;
  requireTrailerToWin = romorkgereklimi;
  GUITask->setText(requireTrailerToWin ? "Task: Attach the trailer"
                                       : "Task: Park in the parking zone");
}

// Counts on from the time left, which is not reset; the next tick comes a full second later.
void LevelManager::StartClock() {
  invokeRepeating(
      kClockTimer, [this] { Clock(); }, 1.0f, 1.0f);
}

void LevelManager::StopClock() { cancelInvoke(kClockTimer); }

void LevelManager::Clock() {
  time -= 1;
  // Has to come before the time check, because GameOver hides these controls again on the last
  // tick.
  GUIGameControls->setActive(true);
  TimerLabel->setText(std::to_string(time));
  // From 30, the first tick shows 29 and the thirtieth shows 0 and loses the run.
  if (time <= 0) {
    StopClock();
    GameOver("Time Out!");
  }
}

void LevelManager::Win() {
  StopClock();
  canvas->setActive(false);
  GUIGameControls->setActive(false);
  GUIResults->setActive(true);
  tpause->setActive(false);
  tcamera->setActive(false);

  // The level number is the text after the first "_" of the scene's name (level_12 → 12).
  const std::string id = LevelId(world().sceneName());
  int n = 0;
  auto [end, err] = std::from_chars(id.data(), id.data() + id.size(), n);
  // The whole text must be a number that fits an int: "12a" stops short of the end, and an empty
  // or too large one reports an error.
  if (err != std::errc() || end != id.data() + id.size() || id.empty()) {
    // Not a level scene: nothing to record. The game has no such win; say so once.
    if (!saidNoLevelNumber_)
      world().log().write("LevelManager: scene '" + world().sceneName() +
                          "' has no level number; the win records nothing");
    saidNoLevelNumber_ = true;
    // The results panel is already showing, but gameEnded, nextLevel and the star picture keep
    // their earlier values.
    return;
  }
  // The level after it; the largest number has none and names itself, as the attempt
  // counter stops at the top of its range.
  const int next = n == std::numeric_limits<int>::max() ? n : n + 1;
  nextLevel = next;
  gameEnded = true;

  // The thresholds are inclusive: with 20 for three stars and 10 for two, 20 seconds left earn
  // three, 15 earn two and 9 earn one. The clock is stopped, so a repeated Win gets the same
  // result.
  const int stars = time >= timeFor3Stars ? 3 : time >= timeFor2Stars ? 2 : 1;
  // A level number outside 1 to 21 still shows its stars but saves none.
  if (inLevelRange(n))
    zep::appOf(*this).prefs().setString(starKey(n), world().numberFormat().format(stars));
  starsResult->setTexture(world().textures().load("Stars_" + std::to_string(stars)));
  resultLabel->setText(stars == 3 ? "Excellent!" : stars == 2 ? "Good job!" : "Could be better..");

  // Replaces the star verdict set just above, and no unlock is written.
  if (n == GameManager::totalLevels) {
    resultLabel->setText("Congratulations! You've unlocked all levels");
    GUIButtonNextLevel->setActive(false);
  } else if (next != n && inLevelRange(next)) {
    // Winning level_5 writes "unlocked" under "level6".
    zep::appOf(*this).prefs().setString(lockKey(next), "unlocked");
  }
}

// Leaves the saved records and nextLevel as they were; a lost run offers no next level.
void LevelManager::GameOver(std::string reason) {
  StopClock();
  canvas->setActive(false);
  resultLabel->setText(reason);
  GUIGameControls->setActive(false);
  GUIResults->setActive(true);
  GUIButtonNextLevel->setActive(false);
  tpause->setActive(false);
  tcamera->setActive(false);
  gameEnded = true;
}

// Takes the text between the first and second underscore, or to the end if there is no second:
// "level_12" and "level_12_b" both give "12". Without an underscore the result is empty, which Win
// treats as no level number.
std::string LevelManager::LevelId(std::string_view name) {
  const size_t first = name.find('_');
  if (first == std::string_view::npos) return {};
  const size_t second = name.find('_', first + 1);
  return std::string(name.substr(
      first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1));
}

}  // namespace game::levelflow
