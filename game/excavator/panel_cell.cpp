/*
 * Turns a cell position given in fractions of the screen's shorter side into a pixel rectangle and
 * hands it to the UiImage on the same object. The first layout happens in start. After that update
 * only compares the stored screen size with the current one, so a cell field changed while running
 * takes effect at the next size change.
 */
#include "game/excavator/panel_cell.h"

#include <algorithm>

#include "engine/app/app.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_image.h"

namespace game::excavator {

ZEP_REGISTER(PanelCell, "PanelCell") {
  f.field("corner", &PanelCell::corner);
  f.field("column", &PanelCell::column);
  f.field("row", &PanelCell::row);
  f.field("columns", &PanelCell::columns);
  f.field("rows", &PanelCell::rows);
  f.field("cell", &PanelCell::cell);
  f.field("gap", &PanelCell::gap);
  f.field("marginX", &PanelCell::marginX);
  f.field("marginY", &PanelCell::marginY);
}

zep::Rect PanelCell::rectOn(int W, int H) const {
  const float unit = static_cast<float>(std::min(W, H));
  const float side = cell * unit, spacing = gap * unit;
  // An element several cells wide also covers the gaps between them: at 800 x 480 with the default
  // sizes, columns = 2 gives 2 * 52.8 + 5.76 = 111.36 pixels.
  const float w = columns * side + (columns - 1) * spacing;
  const float h = rows * side + (rows - 1) * spacing;
  const float fromLeft = marginX * unit + column * (side + spacing);
  const float fromBottom = marginY * unit + row * (side + spacing);
  const bool left = corner == Corner::bottomLeft || corner == Corner::topLeft;
  const bool bottom = corner == Corner::bottomLeft || corner == Corner::bottomRight;
  // From the right or top the element's own size comes off too, since x and y name its lower left
  // corner: 800 - 7.2 - 52.8 = 740 for the default cell at 800 x 480.
  return {left ? fromLeft : static_cast<float>(W) - fromLeft - w,
          bottom ? fromBottom : static_cast<float>(H) - fromBottom - h, w, h};
}

void PanelCell::start() { layout(); }

void PanelCell::update() {
  const zep::Input& in = world().input();
  if (in.screenWidth() != width_ || in.screenHeight() != height_) layout();
}

void PanelCell::layout() {
  const zep::Input& in = world().input();
  width_ = in.screenWidth();
  height_ = in.screenHeight();
  zep::UiImage* image = object().getComponent<zep::UiImage>();
  if (!image) throw zep::MissingReference();
  // The inset is measured from the element's anchor.
  const zep::Rect r = rectOn(width_, height_);
  const glm::vec2 anchor = image->anchor();
  image->setPixelInset({r.x - anchor.x * static_cast<float>(width_),
                        r.y - anchor.y * static_cast<float>(height_), r.width, r.height});
}

}  // namespace game::excavator
