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

// The plain look of the GUI's own controls: dark, slightly see-through panels.
constexpr Color kBoxFill{0.08f, 0.08f, 0.1f, 0.6f};
constexpr Color kButtonFill{0.25f, 0.26f, 0.3f, 0.9f};
constexpr Color kFieldFill{0.04f, 0.04f, 0.05f, 0.9f};
constexpr float kTextPadding = 4;

TextAlign alignOf(TextAlignment a) {
  return a == TextAlignment::center  ? TextAlign::Center
         : a == TextAlignment::right ? TextAlign::Right
                                     : TextAlign::Left;
}

// Where a text box of w x h goes when `anchor` of it sits at p (y up).
Rect anchoredRect(glm::vec2 p, TextAnchor anchor, float w, float h) {
  const int a = static_cast<int>(anchor);
  const int column = a % 3, row = a / 3;  // row 0 upper, 1 middle, 2 lower
  const float x = p.x - w * 0.5f * static_cast<float>(column);
  const float y = p.y - h * (1.0f - 0.5f * static_cast<float>(row));
  return {x, y, w, h};
}

// Stable insertion sort: the lists are short and std::stable_sort would allocate.
template <class T, class Less>
void sortStable(std::vector<T>& v, Less less) {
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

bool UiPass::drawBackdrop(App& app, int w, int h) {
  const UiElements* elements = app.findSystem<UiElements>();
  if (!elements) return false;
  const auto images = elements->images();
  items_.clear();
  for (size_t i = 0; i < images.size(); ++i)
    if (images[i]->depth() < 0 && images[i]->texture().present())
      items_.push_back({images[i]->depth(), false, static_cast<int>(i)});
  if (items_.empty()) return false;
  sortStable(items_, [](const Item& a, const Item& b) { return a.depth < b.depth; });
  glViewport(0, 0, w, h);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  quads_.begin(w, h, Pass::Backdrop);
  for (const Item& it : items_) {
    const UiImage& image = *images[static_cast<size_t>(it.index)];
    if (const GLuint tex = textures_.get(image.texture()))
      quads_.draw(image.screenRect(w, h), image.color(), tex, false, {0, 0, 1, 1}, opaque(image));
  }
  useSampler();
  quads_.end();
  glBindSampler(0, 0);
  return true;
}

void UiPass::prepare(App& app, int w, int h) {
  quads_.begin(w, h);
  drawElements(app, w, h);
  drawGui(app, w, h);
}

bool UiPass::coversScreen() const { return quads_.coversScreen(); }

void UiPass::finish() {
  useSampler();
  quads_.end();
  glBindSampler(0, 0);
}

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
    const glm::vec3 p = d.matrix * glm::vec3(gui[i], 1.0f);
    out[i] = {p.x, static_cast<float>(h) - p.y};
  }
  return out;
}

void UiPass::drawControl(const GuiDraw& d, int h) {
  const Color background = times(d.backgroundColor, d.color);
  if (d.kind == "box") {
    quads_.draw(guiCorners(d, d.rect, h), times(kBoxFill, background), 0);
    drawGuiText(d, h, true);
  } else if (d.kind == "button") {
    quads_.draw(guiCorners(d, d.rect, h), times(kButtonFill, background), 0);
    drawGuiText(d, h, true);
  } else if (d.kind == "imageButton") {
    quads_.draw(guiCorners(d, d.rect, h), times(kButtonFill, background), 0);
    drawPicture(d, d.image, static_cast<int>(ScaleMode::ScaleToFit), h);
  } else if (d.kind == "label") {
    if (d.image.present())
      drawPicture(d, d.image, static_cast<int>(ScaleMode::ScaleToFit), h);
    else
      drawGuiText(d, h, false);
  } else if (d.kind == "textField") {
    quads_.draw(guiCorners(d, d.rect, h), times(kFieldFill, background), 0);
    drawGuiText(d, h, false);
  } else if (d.kind == "texture") {
    drawPicture(d, d.image, static_cast<int>(d.scaleMode), h);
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
  if (mode == static_cast<int>(ScaleMode::ScaleToFit)) {
    if (rectAspect > aspect) {
      const float w = r.height * aspect;
      r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    } else {
      const float hh = r.width / aspect;
      r = {r.x, r.y + (r.height - hh) * 0.5f, r.width, hh};
    }
  } else if (mode == static_cast<int>(ScaleMode::ScaleAndCrop)) {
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
  Rect r{d.rect.x + kTextPadding, d.rect.y + kTextPadding, tw, th};  // labels: upper left
  if (centred)
    r = {d.rect.x + (d.rect.width - tw) * 0.5f, d.rect.y + (d.rect.height - th) * 0.5f, tw, th};
  else if (d.kind == "textField")
    r.y = d.rect.y + (d.rect.height - th) * 0.5f;
  quads_.draw(guiCorners(d, r, h), d.color, t.id, true);
}

}  // namespace zep::gl
