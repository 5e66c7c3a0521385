// The game's own look for the engine GUI's controls, the one the menus' pictures are drawn
// in: buttons in the menus' blue with a dark rounded outline and a lighter upper half,
// panels of dark blue glass with a light rim, light text fields with dark text, and the
// flat veil the pause screen darkens the game with. Every screen that draws with the GUI
// sets the styles it uses from here, with its own font sizes, so nothing is left over from
// the screen before. The pictures are nine-slice pictures drawn by scripts/make_pictures.
#pragma once

#include "engine/ui/gui.h"

namespace zep {
class TextureRegistry;
}

namespace game::menus {

class MenuLook {
 public:
  // Finds the pictures; once, when the screen starts (a missing one gives a flat panel).
  void load(zep::TextureRegistry& textures);

  // Each sets `style` whole for a W × H screen; corners grow with the shorter side.
  void button(zep::GuiStyle& style, int fontSize, int W, int H) const;
  void panel(zep::GuiStyle& style, int fontSize, int W, int H) const;
  void field(zep::GuiStyle& style, int fontSize, int W, int H) const;
  static void veil(zep::GuiStyle& style);  // a flat, see-through dark layer, no text
  static void caption(zep::GuiStyle& style, int fontSize);  // text only, in the panels' white

  // The screen pixels a nine-slice corner is drawn at.
  static float corner(int W, int H);
  // The largest font size, at most `most` and at least 9, at which `characters` characters
  // fit `width` pixels (by the texts' width estimate) and a line fits `height`.
  static int fitted(size_t characters, float width, float height, int most);

 private:
  zep::Texture button_, panel_, field_;
};

}  // namespace game::menus
