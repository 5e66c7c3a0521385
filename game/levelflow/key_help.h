// The keys a level is played with, as content/bindings/default.bindings and the pause and
// help components bind them, and the box that lists them: on the pause screen and in the
// help overlay that F1 opens. The box's texts are built when it is laid out (when a screen
// opens or its size changes), so drawing it allocates nothing.
#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <span>
#include <string>
#include <vector>

#include "engine/math/rect.h"
#include "engine/ui/gui.h"
#include "game/menus/menu_look.h"

namespace zep {
class World;
}

namespace game::levelflow {

struct KeyHelpEntry {
  const char* keys;
  const char* action;
};

inline constexpr KeyHelpEntry kKeyHelp[] = {
    {"Up / W", "gas"},           {"Down / S", "brake"},  {"Left / Right, A / D", "steer"},
    {"E / Q", "gear up / down"}, {"Space", "handbrake"}, {"C / T", "camera / top view"},
    {"Escape / P", "pause"},     {"F1", "these keys"},
};

// One entry as the box shows it: "Escape / P  pause".
std::string keyHelpLine(const KeyHelpEntry& entry);

// The rectangles (GUI pixels) of the level's shown touch controls: its buttons and its
// on-screen steering wheels.
void levelControlRects(zep::World& world, int W, int H, std::vector<zep::Rect>& out);

class KeyHelpBox {
 public:
  // Lays the box out on a W × H screen in the free room clear of `taken` (GUI pixels): in
  // one or two columns, at the largest text size that fits between the screen's own
  // largest and smallest, nearest `want`. False, and nothing drawn, when there is no room.
  bool layOut(int W, int H, std::span<const zep::Rect> taken, glm::vec2 want);
  // The box as laid out, in the look's panel and caption.
  void draw(zep::Gui& gui, const menus::MenuLook& look);
  // Whether the box must be laid out again before it is drawn on a W × H screen: until its
  // first layout, after markStale() (its screen reopened, so the controls may have moved),
  // or on a new screen size.
  bool needsLayout(int W, int H) const { return stale_ || W != W_ || H != H_; }
  void markStale() { stale_ = true; }
  bool placed() const { return placed_; }
  const zep::Rect& rect() const { return rect_; }
  int fontSize() const { return fontSize_; }

 private:
  bool placed_ = false;
  zep::Rect rect_;
  int fontSize_ = 0, columns_ = 0;
  std::array<std::string, 2> texts_;
  std::array<zep::Rect, 2> textRects_;
  zep::GuiStyle panel_, caption_;
  int W_ = 0, H_ = 0;
  bool stale_ = true;
};

}  // namespace game::levelflow
