#include "game/sound/mute_button.h"

#include "engine/app/app.h"
#include "game/sound/sound_settings.h"

namespace game::sound {

ZEP_REGISTER(MuteButton, "MuteButton") { f.field("pauseMenu", &MuteButton::pauseMenu); }

namespace {

bool overlaps(const zep::Rect& a, const zep::Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

}  // namespace

zep::Rect MuteButton::place(int screenWidth, int screenHeight, std::span<const zep::Rect> taken) {
  const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
  // The pause screen's buttons span 1/3.4 to 1/3.4 + 1/2.5 of the width (0.294 to 0.694);
  // a column on either side keeps a gap of 0.026 of the width from them and from the edge.
  const float width = w * 0.254f;
  const float top = static_cast<float>(screenHeight / 6);
  auto free = [&](const zep::Rect& r) {
    for (const zep::Rect& t : taken)
      if (overlaps(r, t)) return false;
    return true;
  };
  for (float height : {h / 6.0f, h / 10.0f})
    for (float x : {w * 0.72f, w * 0.026f})
      for (float y = top; y + height <= h; y += h / 48.0f)
        if (const zep::Rect r{x, y, width, height}; free(r)) return r;
  // The widest screens' controls can fill both sides: then the free place nearest the
  // column's middle anywhere on the screen, narrower if it must be, that covers none of
  // the column's buttons either.
  const float columnX = w / 3.4f, columnWidth = w / 2.5f;
  const float columnHeight = static_cast<float>(screenHeight / 6);
  const float r12 = static_cast<float>(screenHeight / 12);
  const zep::Rect column[] = {{columnX, top, columnWidth, columnHeight},
                              {columnX, r12 * 4.2f, columnWidth, columnHeight},
                              {columnX, r12 * 6.4f, columnWidth, columnHeight}};
  const float edge = w * 0.026f, midX = columnX + columnWidth / 2, midY = h / 2;
  for (float height : {h / 6.0f, h / 10.0f})
    for (float across : {width, w * 0.18f}) {
      zep::Rect best{};
      float bestDistance = -1;
      for (float x = edge; x + across <= w - edge; x += w / 96.0f)
        for (float y = edge; y + height <= h - edge; y += h / 48.0f) {
          const zep::Rect r{x, y, across, height};
          if (!free(r) || overlaps(r, column[0]) || overlaps(r, column[1]) ||
              overlaps(r, column[2]))
            continue;
          const float dx = x + across / 2 - midX, dy = y + height / 2 - midY;
          if (const float d = dx * dx + dy * dy; bestDistance < 0 || d < bestDistance) {
            best = r;
            bestDistance = d;
          }
        }
      if (bestDistance >= 0) return best;
    }
  return {w * 0.72f, top, width, h / 6.0f};
}

void MuteButton::start() { look_.load(zep::appOf(*this).textures()); }

void MuteButton::onGui(zep::Gui& gui) {
  if (!pauseMenu->pausemi) return;
  const int w = gui.screenWidth(), h = gui.screenHeight();
  const zep::Rect r = pauseMenu->settingPlaces(w, h).front();
  look_.button(style_, static_cast<int>(static_cast<float>(w) / 800.0f * 25.0f), w, h);
  gui.setDepth(levelflow::kPauseScreenDepth);
  if (gui.button(r, isMuted(zep::appOf(*this)) ? "Sound: Off" : "Sound: On", style_))
    setMuted(zep::appOf(*this), !isMuted(zep::appOf(*this)));
}

}  // namespace game::sound
