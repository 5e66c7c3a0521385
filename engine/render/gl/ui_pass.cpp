/*
 * Turns UI elements and GUI draw calls into textured or flat quads, which ScreenQuads holds until
 * they are drawn. A frame starts with prepare, which queues the backdrop, splits the queue, then
 * adds elements and GUI controls on top. After that drawBackdrop and finish draw the two halves,
 * with the world free to be drawn between them. Elements are placed with y up, while GUI controls
 * are laid out with y down and converted corner by corner in guiCorners. The scratch lists items_
 * and guiOrder_ hold indices that mean something only within the gathering call that filled them.
 */
#include "engine/render/gl/ui_pass.h"

#include <algorithm>

#include "engine/app/app.h"
#include "engine/render/gl/screen_quads.h"
#include "engine/render/gl/text_textures.h"
#include "engine/render/gl/texture_cache.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui_elements.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace zep::gl {

namespace {

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

TextAlign alignOf(TextAlignment a) {
  return a == TextAlignment::center  ? TextAlign::Center
         : a == TextAlignment::right ? TextAlign::Right
                                     : TextAlign::Left;
}

// Where a text box of w x h goes when `anchor` of it sits at p (y up).
Rect anchoredRect(glm::vec2 p, TextAnchor anchor, float w, float h) {
  // Relies on the anchors being numbered row by row, three to a row. Value 5 gives column 2 and
  // row 1, so a 100 x 20 box anchored at (300, 200) starts at (200, 190): its right edge, at mid
  // height, lies on the point.
  const int a = static_cast<int>(anchor);
  const int column = a % 3, row = a / 3;  // row 0 upper, 1 middle, 2 lower
  const float x = p.x - w * 0.5f * static_cast<float>(column);
  const float y = p.y - h * (1.0f - 0.5f * static_cast<float>(row));
  return {x, y, w, h};
}

// Stable insertion sort: the lists are short and std::stable_sort would allocate.
template <class T, class Less>
void sortStable(std::vector<T>& v, Less less) {
  // Elements move only past strictly greater ones, so equal ones keep their order. The callers
  // count on this for ties, and less must therefore be false for equal values.
  for (size_t i = 1; i < v.size(); ++i) {
    T x = v[i];
    size_t j = i;
    for (; j > 0 && less(x, v[j - 1]); --j) v[j] = v[j - 1];
    v[j] = x;
  }
}

}  // namespace

UiPass::UiPass(ScreenQuads& quads, TextureCache& textures, TextTextures& texts)
    : quads_(quads), textures_(textures), texts_(texts) {}

UiPass::~UiPass() {
  if (sampler_) glDeleteSamplers(1, &sampler_);
}

// A bound sampler object overrides the wrap and filter settings of the texture on unit 0, so the
// cache's repeating textures can be clamped here without being changed. It is created on first
// use, and callers bind 0 afterwards to give the textures their own settings back.
void UiPass::useSampler() {
  if (!sampler_) {
    glGenSamplers(1, &sampler_);
    glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  glBindSampler(0, sampler_);
}

void UiPass::gatherBackdrop(App& app, int w, int h) {
  const UiElements* elements = app.findSystem<UiElements>();
  if (!elements) return;
  const auto images = elements->images();
  items_.clear();
  for (size_t i = 0; i < images.size(); ++i)
    if (images[i]->depth() < 0 && images[i]->texture().present())
      items_.push_back({images[i]->depth(), false, static_cast<int>(i)});
  // Ascending depth means the lowest picture is queued first and the later ones cover it.
  sortStable(items_, [](const Item& a, const Item& b) { return a.depth < b.depth; });
  for (const Item& it : items_) {
    const UiImage& image = *images[static_cast<size_t>(it.index)];
    if (const GLuint tex = textures_.get(image.texture()))
      quads_.draw(image.screenRect(w, h), image.color(), tex, false, {0, 0, 1, 1}, opaque(image));
  }
}

// The order of these calls is the drawing order. Whatever is queued before split belongs to the
// backdrop, so moving an element or GUI call above it would put that content behind the world.
void UiPass::prepare(App& app, int w, int h) {
  quads_.begin(w, h);
  gatherBackdrop(app, w, h);
  quads_.split();
  drawElements(app, w, h);
  drawGui(app, w, h);
  // Kept for drawBackdrop, which sets its viewport without being given a size.
  width_ = w;
  height_ = h;
}

bool UiPass::coversScreen() const { return quads_.coversScreen(); }
bool UiPass::hasBackdrop() const { return quads_.hasBackdrop(); }
std::uint64_t UiPass::signature() const { return quads_.signature(); }

void UiPass::drawBackdrop() {
  // Without a backdrop nothing is cleared here, so the target keeps its contents.
  if (!quads_.hasBackdrop()) return;
  glViewport(0, 0, width_, height_);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  useSampler();
  quads_.drawBackdrop();
  glBindSampler(0, 0);
}

void UiPass::finish() {
  useSampler();
  quads_.end();
  glBindSampler(0, 0);
}

// Both conditions matter: a tint alpha below 1 lets the background through even when every pixel
// of the picture is opaque.
bool UiPass::opaque(const UiImage& image) const {
  return image.color().a >= 1 && textures_.opaque(image.texture());
}

void UiPass::drawElements(App& app, int w, int h) {
  const UiElements* elements = app.findSystem<UiElements>();
  if (!elements) return;
  const auto images = elements->images();
  const auto texts = elements->texts();
  items_.clear();
  for (size_t i = 0; i < images.size(); ++i)
    if (images[i]->depth() >= 0) items_.push_back({images[i]->depth(), false, static_cast<int>(i)});
  // Texts are added after the pictures, so the stable sort leaves a text above a picture of equal
  // depth. Texts of negative depth are included too, because the backdrop takes only pictures.
  for (size_t i = 0; i < texts.size(); ++i)
    items_.push_back({texts[i]->depth(), true, static_cast<int>(i)});
  sortStable(items_, [](const Item& a, const Item& b) { return a.depth < b.depth; });
  for (const Item& it : items_) {
    if (!it.text) {
      const UiImage& image = *images[static_cast<size_t>(it.index)];
      const GLuint tex = textures_.get(image.texture());
      if (!tex) continue;  // an element without a picture shows nothing
      quads_.draw(image.screenRect(w, h), image.color(), tex, false, {0, 0, 1, 1}, opaque(image));
    } else {
      const UiText& text = *texts[static_cast<size_t>(it.index)];
      if (text.color().a <= 0) continue;  // texts that only carry a value between components
      const int size = text.fontSize() > 0 ? text.fontSize() : kDefaultFontSize;
      const TextTexture t = texts_.get(text.text(), size, alignOf(text.alignment()));
      if (!t.id) continue;
      // The box is the size of the rendered text texture, so the anchor refers to the text's real
      // extent in pixels.
      const Rect r = anchoredRect(text.screenPosition(w, h), text.anchor(),
                                  static_cast<float>(t.width), static_cast<float>(t.height));
      quads_.draw(r, text.color(), t.id, true);
    }
  }
}

void UiPass::drawGui(App& app, int /*w*/, int h) {
  const std::vector<GuiDraw>& list = app.gui().drawList();
  guiOrder_.clear();
  for (size_t i = 0; i < list.size(); ++i) guiOrder_.push_back(static_cast<int>(i));
  // Sorts indices rather than the draws, which avoids copying them and leaves the GUI's own list
  // in call order. The comparison is reversed, so the lowest depth is drawn last, on top.
  sortStable(guiOrder_, [&list](int a, int b) {
    return list[static_cast<size_t>(a)].depth > list[static_cast<size_t>(b)].depth;
  });
  for (int i : guiOrder_) drawControl(list[static_cast<size_t>(i)], h);
}

std::array<glm::vec2, 4> UiPass::guiCorners(const GuiDraw& d, Rect r, int h) const {
  // GUI rectangles are y down; the matrix acts there; the screen is y up.
  const glm::vec2 gui[4] = {
      {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}, {r.xMin(), r.yMin()}};
  std::array<glm::vec2, 4> out;
  for (size_t i = 0; i < 4; ++i) {
    // The third component of 1 lets the matrix's translation take effect. The flip to y up has to
    // come after the matrix, which works in GUI space: with h = 600, a transformed y of 10 becomes
    // 590.
    const glm::vec3 p = d.matrix * glm::vec3(gui[i], 1.0f);
    out[i] = {p.x, static_cast<float>(h) - p.y};
  }
  return out;
}

void UiPass::drawControl(const GuiDraw& d, int h) {
  // The background tint reaches panels only; pictures and text are tinted by d.color alone.
  const Color background = times(d.backgroundColor, d.color);
  if (d.kind == "box" || d.kind == "button") {
    drawPanel(d, background, h);
    drawGuiText(d, h, true);
  } else if (d.kind == "imageButton") {
    drawPanel(d, background, h);
    drawPicture(d, d.image, static_cast<int>(ScaleMode::ScaleToFit), h);
  } else if (d.kind == "label") {
    // A label shows either its picture or its text: a present picture replaces the text.
    drawPanel(d, background, h);
    if (d.image.present())
      drawPicture(d, d.image, static_cast<int>(ScaleMode::ScaleToFit), h);
    else
      drawGuiText(d, h, false);
  } else if (d.kind == "textField") {
    drawPanel(d, background, h);
    drawGuiText(d, h, false);
  } else if (d.kind == "texture") {
    drawPicture(d, d.image, static_cast<int>(d.scaleMode), h);
  }
}

void UiPass::drawPanel(const GuiDraw& d, Color tint, int h) {
  const GuiStyle& s = d.style;
  const Rect r = d.rect;
  const Color fill = times(s.background, tint);
  // A nonzero id also means the picture has a positive width and height, since the cache returns 0
  // otherwise, so the divisions by pw and ph below are defined.
  const GLuint tex = s.picture.present() ? textures_.get(s.picture) : 0;
  const Image* image = s.picture.image();
  if (tex && image && s.slice > 0 && fill.a > 0) {
    // Nine parts: the corners at their own shape, the edges stretched along, the middle
    // both ways. Texture rows run bottom first, GUI rows top first.
    const float pw = static_cast<float>(image->width), ph = static_cast<float>(image->height);
    // The slice is given in picture pixels and becomes a fraction of the texture: 16 of 64 pixels
    // gives 0.25. The cap at half keeps opposite slices from overlapping.
    const float sliceU = std::min(0.5f, static_cast<float>(s.slice) / pw);
    const float sliceV = std::min(0.5f, static_cast<float>(s.slice) / ph);
    // The corner size on screen may differ from the slice, but is held to half the shorter side. A
    // 100 x 20 panel with a corner of 16 gets 10, which leaves the middle row with no height, and
    // the loop skips it.
    const float c = std::min(s.corner > 0 ? s.corner : static_cast<float>(s.slice),
                             0.5f * std::min(r.width, r.height));
    const float xs[4] = {r.x, r.x + c, r.xMax() - c, r.xMax()};
    const float ys[4] = {r.y, r.y + c, r.yMax() - c, r.yMax()};
    const float us[4] = {0, sliceU, 1 - sliceU, 1};
    const float vs[4] = {1, 1 - sliceV, sliceV, 0};
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 3; ++column) {
        const Rect part{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
        if (part.width <= 0 || part.height <= 0) continue;
        // The v values fall from 1 to 0 as rows go down, so the lower bound comes from row + 1 and
        // the height stays positive. With sliceV = 0.25, row 0 covers v from 0.75 to 1.
        const Rect uv{us[column], vs[row + 1], us[column + 1] - us[column], vs[row] - vs[row + 1]};
        quads_.draw(guiCorners(d, part, h), fill, tex, false, uv);
      }
  } else if (fill.a > 0) {
    // Texture 0 means a plain colour. A style picture without a positive slice also ends up here,
    // as a flat fill.
    quads_.draw(guiCorners(d, r, h), fill, 0);
  }
  const Color border = times(s.border, tint);
  const float b = std::min(s.borderWidth, 0.5f * std::min(r.width, r.height));
  if (b > 0 && border.a > 0) {
    // The side strips leave out the top and bottom strips, so a translucent border is not blended
    // twice at the corners. For a height of 20 and a width of 2 they are 16 high.
    const Rect edges[4] = {{r.x, r.y, r.width, b},
                           {r.x, r.yMax() - b, r.width, b},
                           {r.x, r.y + b, b, r.height - 2 * b},
                           {r.xMax() - b, r.y + b, b, r.height - 2 * b}};
    for (const Rect& e : edges) quads_.draw(guiCorners(d, e, h), border, 0);
  }
}

void UiPass::drawPicture(const GuiDraw& d, const Texture& texture, int mode, int h) {
  const GLuint tex = textures_.get(texture);
  const Image* image = texture.image();
  if (!tex || !image) return;
  Rect r = d.rect;
  Rect uv{0, 0, 1, 1};
  const float aspect = static_cast<float>(image->width) / static_cast<float>(image->height);
  const float rectAspect = r.height > 0 ? r.width / r.height : aspect;
  // Fitting shrinks the rectangle and centres it. A 200 x 100 picture (aspect 2) in a 100 x 100
  // rectangle is drawn 100 x 50, moved down by 25.
  if (mode == static_cast<int>(ScaleMode::ScaleToFit)) {
    if (rectAspect > aspect) {
      const float w = r.height * aspect;
      r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    } else {
      const float hh = r.width / aspect;
      // unused
      r = {r.x, r.y + (r.height - hh) * 0.5f, r.width, hh};
    }
  } else if (mode == static_cast<int>(ScaleMode::ScaleAndCrop)) {
    // Cropping keeps the rectangle and narrows the texture area instead. The same 200 x 100
    // picture in a 100 x 100 rectangle uses u from 0.25 to 0.75 at full height. Other modes leave
    // both alone, so the picture stretches.
    if (rectAspect > aspect) {
      const float v = aspect / rectAspect;
      uv = {0, (1 - v) * 0.5f, 1, v};
    } else {
      const float u = rectAspect / aspect;
      uv = {(1 - u) * 0.5f, 0, u, 1};
    }
  }
  quads_.draw(guiCorners(d, r, h), d.color, tex, false, uv,
              d.color.a >= 1 && textures_.opaque(texture));
}

void UiPass::drawGuiText(const GuiDraw& d, int h, bool centred) {
  if (d.text.empty()) return;
  const int size = d.fontSize > 0 ? d.fontSize : kDefaultFontSize;
  const TextTexture t = texts_.get(d.text, size, centred ? TextAlign::Center : TextAlign::Left);
  if (!t.id) return;
  const float tw = static_cast<float>(t.width), th = static_cast<float>(t.height);
  const float pad = d.style.padding;
  Rect r{d.rect.x + pad, d.rect.y + pad, tw, th};  // labels: upper left
  // Centring ignores the padding: a 40 x 14 text in a 100 x 30 control is offset by (30, 8). A
  // text field keeps its left padding and is centred only vertically.
  if (centred)
    r = {d.rect.x + (d.rect.width - tw) * 0.5f, d.rect.y + (d.rect.height - th) * 0.5f, tw, th};
  else if (d.kind == "textField")
    r.y = d.rect.y + (d.rect.height - th) * 0.5f;
  quads_.draw(guiCorners(d, r, h), times(d.style.text, d.color), t.id, true);
}

}  // namespace zep::gl
