// PanelCell: places the screen element on its object in a cell of the excavator panel's
// grid. Cells are squares whose side is a fraction of the screen's shorter side, counted
// from one screen corner with a gap between them, so the panel keeps its shape and its
// buttons stay apart from 800 x 480 to 2340 x 1080 and in portrait. It lays the element
// out when it starts and again whenever the screen size changes. Sizes are fractions of
// min(W, H); positions screen pixels.
#pragma once

#include "engine/core/component.h"
#include "engine/math/rect.h"

namespace game::excavator {

class PanelCell : public zep::Behaviour {
  ZEP_COMPONENT(PanelCell)
 public:
  enum class Corner { bottomLeft, bottomRight, topLeft, topRight };

  Corner corner = Corner::bottomRight;
  float column = 0, row = 0;                 // cells from the corner (fractions allowed)
  float columns = 1, rows = 1;               // the element's size in cells
  float cell = 0.11f, gap = 0.012f;          // cell side and gap
  float marginX = 0.015f, marginY = 0.015f;  // from the corner's edges

  // The element's rectangle on a W × H screen.
  zep::Rect rectOn(int W, int H) const;

  void start() override;
  void update() override;

 private:
  void layout();
  int width_ = 0, height_ = 0;
};

}  // namespace game::excavator

ZEP_ENUM(game::excavator::PanelCell::Corner, "bottomLeft", "bottomRight", "topLeft", "topRight");
