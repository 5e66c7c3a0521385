// JobLines: lays out the excavator job's three lines (the task, the clock and the count
// delivered) in sizes that are shares of the screen's shorter side, as the panel's cells
// are, so they read alike from 800 x 480 to 2340 x 1080 and in portrait. They stand centred
// between the panel's two top corner groups when they fit there (landscape), and across the
// screen under those groups when they do not (portrait); a line too long for its room is
// set smaller until it fits. It lays them out again whenever the screen or a line's length
// changes. Sizes are fractions of min(W, H).
#pragma once

#include <cstddef>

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
  size_t lengths_[3] = {0, 0, 0};
};

}  // namespace game::excavator
