// JobLines: lays out the excavator job's three lines (the task, the clock and the count
// delivered) in sizes that are shares of the screen's shorter side, as the panel's cells
// are, so they read alike from 800 x 480 to 2340 x 1080 and in portrait. They stand centred
// between the panel's two top corner groups when the clock and the count fit there
// (landscape), and across the screen under those groups when they do not (portrait). A
// task too long for its room is broken at spaces into up to three lines, and set smaller
// until its longest line fits; the clock and the count stay where they are whatever the
// task says. It lays them out again whenever the screen or a line changes. Sizes are
// fractions of min(W, H).
#pragma once

#include <cstddef>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/ui_text.h"

namespace game::excavator {

class JobLines : public zep::Behaviour {
  ZEP_COMPONENT(JobLines)
 public:
  zep::Ref<zep::UiText> task, clock, counter;
  float taskSize = 0.045f, clockSize = 0.075f, counterSize = 0.05f;  // font sizes
  // How far each top corner group of the panel reaches across from its side, and down from
  // the top (its three rows of cells and margins).
  float sideRoom = 0.5f, topRoom = 0.38f;
  float gap = 0.012f, margin = 0.015f;

  void start() override;
  void update() override;

 private:
  void layout(int W, int H);
  int width_ = 0, height_ = 0;
  size_t lengths_[2] = {0, 0};  // of the clock and the count as last laid out
  std::string taskShown_;       // the task as last laid out, with its line breaks
  std::string taskTrial_;       // a task broken into lines, being tried for size
};

}  // namespace game::excavator
