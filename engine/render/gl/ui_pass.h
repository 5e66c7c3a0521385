// Draws the screen over the world: first the live UiImage and UiText elements in depth
// order (a higher local z over a lower one; equal depths in enabling order, texts over
// pictures), then the immediate-mode GUI's last repaint draw list (a lower depth over a
// higher one, equal depths in call order) with its tints, matrices and each control's style
// (flat or nine-slice panel, outline, text colour and inset). Texts are 14 px when no size
// is given. Per-frame lists keep their capacity: a steady frame allocates
// nothing. Pictures are sampled clamped to their edges.
//
// Pictures at a negative depth are the backdrop: drawBackdrop draws them before the world
// (the world's cameras then keep them and clear only depth), so a menu's background picture
// sits behind the 3-D models in front of it; draw leaves them out.
//
// The screen over the world is gathered first (prepare) and drawn after the world
// (finish), so that a world wholly hidden by an opaque picture need not be drawn at all.
#pragma once

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"

namespace zep {
class App;
struct GuiDraw;
class Texture;
class UiImage;
}  // namespace zep

namespace zep::gl {

class ScreenQuads;
class TextTextures;
class TextureCache;

inline constexpr int kDefaultFontSize = 14;

class UiPass {
 public:
  UiPass(ScreenQuads& quads, TextureCache& textures, TextTextures& texts);
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  void draw(App& app, int screenWidth, int screenHeight) {
    prepare(app, screenWidth, screenHeight);
    drawBackdrop();
    finish();
  }
  // Gathers the frame's screen: the backdrop pictures (lowest depth first), then what lies
  // over the world.
  void prepare(App& app, int screenWidth, int screenHeight);
  // Whether the prepared screen hides the whole world under it.
  bool coversScreen() const;
  // Whether the prepared screen has a backdrop: then drawBackdrop clears the screen and
  // draws it, and the world's views keep it.
  bool hasBackdrop() const;
  // The prepared screen as one number: equal numbers, equal pictures.
  std::uint64_t signature() const;
  void drawBackdrop();
  void finish();

 private:
  struct Item {
    float depth;
    bool text;
    int index;
  };
  void useSampler();
  // Whether a picture element hides what is under it: opaque, drawn at full alpha.
  bool opaque(const UiImage& image) const;
  void gatherBackdrop(App& app, int w, int h);
  void drawElements(App& app, int w, int h);
  void drawGui(App& app, int w, int h);
  void drawControl(const GuiDraw& d, int h);
  // The panel of a box, button, field or label by its style: a flat fill, or a nine-slice
  // picture, and its outline; tinted by the call's colours.
  void drawPanel(const GuiDraw& d, Color tint, int h);
  // A picture inside a GUI rectangle (GUI pixels, y down) by its scale mode.
  void drawPicture(const GuiDraw& d, const Texture& texture, int mode, int h);
  void drawGuiText(const GuiDraw& d, int h, bool centred);
  std::array<glm::vec2, 4> guiCorners(const GuiDraw& d, Rect r, int h) const;

  ScreenQuads& quads_;
  TextureCache& textures_;
  TextTextures& texts_;
  std::vector<Item> items_;
  std::vector<int> guiOrder_;
  // Screen pictures are sampled clamped to their edges (textures repeat for the world's
  // scrolled materials), so a stretched picture's edge does not pick up its opposite edge.
  unsigned sampler_ = 0;
  int width_ = 1, height_ = 1;  // the prepared screen's
};

}  // namespace zep::gl
