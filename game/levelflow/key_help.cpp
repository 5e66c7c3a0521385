/*
 * Finds room for the key list among a level's controls and draws it there. levelControlRects
 * collects the rectangles to keep clear of, layOut searches for a text size, column count and
 * position that avoid them, and draw paints the stored result. Nothing is measured while drawing,
 * so layOut has to run first and again whenever needsLayout says so.
 */
#include "game/levelflow/key_help.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/world.h"
#include "engine/ui/ui_elements.h"
#include "engine/ui/ui_image.h"
#include "game/driving/free_spot.h"
#include "game/driving/kontrolmobile.h"
#include "game/sound/button_clicks.h"

namespace game::levelflow {

namespace {

// The texts' width and line height in ems, as UiText estimates them.
constexpr float kEmPerCharacter = 0.62f;
constexpr float kEmPerLine = 1.2f;
constexpr size_t kEntries = std::size(kKeyHelp);

}  // namespace

std::string keyHelpLine(const KeyHelpEntry& entry) {
  return std::string(entry.keys) + "  " + entry.action;
}

void levelControlRects(zep::World& world, int W, int H, std::vector<zep::Rect>& out) {
  out.clear();
  for (const zep::UiImage* image : world.system<zep::UiElements>().images())
    if (sound::ButtonClicks::isButton(*image, W, H)) {
      const zep::Rect r = image->screenRect(W, H);
      // Turns the image's rectangle, measured from the bottom of the screen, into GUI pixels
      // measured from the top: with H = 720, one reaching from 20 to 120 gets its top at 600.
      out.push_back({r.x, static_cast<float>(H) - r.yMax(), r.width, r.height});
    }
  std::function<void(zep::SceneObject&)> walk = [&](zep::SceneObject& o) {
    // An inactive object hides its whole subtree, so its children are not visited either.
    if (!o.activeSelf()) return;
    if (const auto* k = o.getComponent<driving::kontrolmobile>(); k && k->isActiveAndEnabled())
      out.push_back(k->wheelPosition);
    for (const auto& child : o.children()) walk(*child);
  };
  for (const auto& root : world.roots()) walk(*root);
}

bool KeyHelpBox::layOut(int W, int H, std::span<const zep::Rect> taken, glm::vec2 want) {
  W_ = W;
  H_ = H;
  // Cleared before the search, so a screen without room is not searched again until markStale() or
  // a size change.
  stale_ = false;
  // Sizes scale with the shorter side: at 720 the text runs from 28 down to 14, at 1080 from 42
  // down to 21, and at 360 from 14 down to 11, where the floor applies.
  const float u = static_cast<float>(std::min(W, H)) / 720.0f;
  const int most = std::max(12, static_cast<int>(std::round(28.0f * u)));
  const int least = std::max(11, static_cast<int>(std::round(14.0f * u)));
  const float gap = std::max(3.0f, std::round(6.0f * u));
  const float step = std::max(6.0f, std::round(12.0f * u));
  const zep::Rect bounds{gap, gap, static_cast<float>(W) - 2 * gap,
                         static_cast<float>(H) - 2 * gap};
  // The longest entry of each half, for two columns, and of the whole, for one.
  size_t longest[3] = {0, 0, 0};
  // With 8 entries the halves are 4 and 4 and the longest lines are 26, 24 and 26 characters; an
  // odd count would give the first half the extra entry.
  for (size_t i = 0; i < kEntries; ++i) {
    const size_t n = keyHelpLine(kKeyHelp[i]).size();
    longest[i < (kEntries + 1) / 2 ? 0 : 1] = std::max(longest[i < (kEntries + 1) / 2 ? 0 : 1], n);
    longest[2] = std::max(longest[2], n);
  }
  placed_ = false;
  // The first size that fits ends the search, so a larger text wins over a place nearer to want.
  for (int size = most; size >= least && !placed_; --size) {
    const float em = static_cast<float>(size), pad = std::round(0.6f * em);
    float bestDistance = 0;
    for (int columns : {2, 1}) {
      const size_t lines = columns == 2 ? (kEntries + 1) / 2 : kEntries;
      const float first =
          static_cast<float>(columns == 2 ? longest[0] : longest[2]) * kEmPerCharacter * em;
      const float second = columns == 2 ? static_cast<float>(longest[1]) * kEmPerCharacter * em : 0;
      const float between = columns == 2 ? 1.5f * em : 0;
      // At size 28 the padding is 17, so two columns need about 944 × 168 pixels and one column
      // about 485 × 303.
      const float w = first + between + second + 2 * pad;
      const float h = static_cast<float>(lines) * kEmPerLine * em + 2 * pad;
      const auto at = driving::freeSpot(bounds, w, h, taken, want, gap, step);
      if (!at) continue;
      const glm::vec2 d = glm::vec2(at->x + w / 2, at->y + h / 2) - want;
      const float distance = d.x * d.x + d.y * d.y;
      // placed_ can be true here just from the two-column try at this same size; one column
      // replaces it if strictly nearer.
      if (placed_ && distance >= bestDistance) continue;
      placed_ = true;
      bestDistance = distance;
      rect_ = {at->x, at->y, w, h};
      fontSize_ = size;
      columns_ = columns;
      textRects_[0] = {at->x + pad, at->y + pad, first, h - 2 * pad};
      textRects_[1] = {at->x + pad + first + between, at->y + pad, second, h - 2 * pad};
    }
  }
  if (!placed_) return false;
  // The texts, built here once for the layout so that drawing them allocates nothing.
  for (std::string& t : texts_) t.clear();
  const size_t split = columns_ == 2 ? (kEntries + 1) / 2 : kEntries;
  for (size_t i = 0; i < kEntries; ++i) {
    std::string& t = texts_[i < split ? 0 : 1];
    if (!t.empty()) t += '\n';
    t += keyHelpLine(kKeyHelp[i]);
  }
  return true;
}

void KeyHelpBox::draw(zep::Gui& gui, const menus::MenuLook& look) {
  if (!placed_) return;
  look.panel(panel_, 0, W_, H_);
  menus::MenuLook::caption(caption_, fontSize_);
  // The text rectangles already leave out the padding, so the style must not add its own.
  caption_.padding = 0;
  gui.box(rect_, {}, panel_);
  for (int i = 0; i < columns_; ++i)
    gui.label(textRects_[static_cast<size_t>(i)], texts_[static_cast<size_t>(i)], caption_);
}

}  // namespace game::levelflow
