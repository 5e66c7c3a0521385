/*
 * Turns a finished run into one line of text on the results panel. start() keeps the opening clock
 * reading; update() waits until the run has ended and the label is visible, then works out the
 * time taken, compares it with the stored best and writes the label. written_ then ends the work.
 */
#include "game/levelflow/result_details.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/app/app.h"

namespace game::levelflow {

ZEP_REGISTER(ResultDetails, "ResultDetails") {
  f.field("levelManager", &ResultDetails::levelManager);
  f.field("label", &ResultDetails::label);
  f.field("stars", &ResultDetails::stars);
}

void ResultDetails::start() { startTime_ = levelManager->time; }

void ResultDetails::update() {
  if (written_ || !LevelManager::gameEnded || !label->object().activeInHierarchy()) return;
  written_ = true;
  zep::App& a = zep::appOf(*this);
  const std::string id = levelManager->LevelId(a.sceneName());
  int level = 0;
  // An id that does not begin with a number leaves level at 0, and the best time is skipped.
  std::from_chars(id.data(), id.data() + id.size(), level);
  // The clock counts down: 60 at the start and 19 now give 41.
  const int taken = std::max(0, startTime_ - levelManager->time);

  std::string line = "Level " + std::to_string(level) + "   Time: " + std::to_string(taken) + " s";
  if (level >= 1) {
    const std::string key = bestKey(level);
    const bool won = stars->texture().present();
    int best = a.prefs().getInt(key, -1);
    // A best of -1 means none is stored; an equal time rewrites nothing.
    if (won && (best < 0 || taken < best)) {
      best = taken;
      a.prefs().setInt(key, best);
    }
    line += best >= 0 ? "   Best: " + std::to_string(best) + " s" : "   Best: -";
  }
  // Between the results buttons' lower edge (a quarter up) and the panel's (a fifth up).
  const int W = a.input().screenWidth(), H = a.input().screenHeight();
  const float u = static_cast<float>(std::min(W, H)) / 720.0f;
  zep::UiText& text = *label;
  text.setAnchor(zep::TextAnchor::middleCenter);
  const float room = static_cast<float>(H) * 0.05f / 1.2f;
  const float across = static_cast<float>(W) / 1.7f / (0.62f * static_cast<float>(line.size()));
  // The smallest of three limits, but at least 8: 33 characters on 1280 x 720 give 24, 30 and
  // about 37, so 24.
  text.setFontSize(std::max(8, static_cast<int>(std::min({24.0f * u, room, across}))));
  zep::Transform& t = text.object().transform();
  t.setLocalPosition({0.5f, 0.225f, t.localPosition().z});
  text.setPixelOffset({0, 0});
  text.setText(line);
}

}  // namespace game::levelflow
