/*
 * Keeps hint labels readable and clear of the buttons and other texts at whatever screen size. At
 * start it records each label's words, size and place; after each frame's updates it compares a
 * small signature of the screen and the shown UI with the last one, and lays the labels out again
 * only when that differs. Layout picks one or two lines and a size, looks for a free spot near the
 * wanted place, and shrinks the text until one is found or the size gets too small.
 */
#include "game/excavator/hint_labels.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/app/app.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_elements.h"
#include "engine/ui/ui_image.h"
#include "game/driving/free_spot.h"

namespace game::excavator {

ZEP_REGISTER(HintLabels, "HintLabels") {}

namespace {

// A screen rectangle (origin bottom-left, y up) flipped to the top-left origin, and back.
zep::Rect flipped(const zep::Rect& r, int H) {
  // On a screen 720 high, y 100 with height 50 becomes 570; flipping again gives 100, so one
  // function serves both ways.
  return {r.x, static_cast<float>(H) - r.y - r.height, r.width, r.height};
}

size_t characters(std::string_view s) {
  size_t n = 0;
  // UTF-8 continuation bytes have the top bits 10 and are not counted, so "ç" is one character
  // though it takes two bytes.
  for (const char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// The largest size up to `wanted` at which `chars` characters span no more than `span`.
int fitting(float wanted, float span, size_t chars) {
  // Takes a character as 0.62 of the font size wide: 40 characters in 400 pixels give 16. With no
  // characters the wanted size stands, which avoids dividing by zero.
  const float fit = chars ? span / (0.62f * static_cast<float>(chars)) : wanted;
  return static_cast<int>(std::floor(std::min(wanted, fit)));
}

// The words on two lines, broken at the space nearest the middle ("" when there is none).
std::string twoLines(const std::string& words) {
  const size_t middle = words.size() / 2;
  // "turn left now" has its middle at 6 and spaces at 4 and 9, so it breaks after "turn". On a tie
  // the earlier space stays.
  size_t best = std::string::npos;
  for (size_t i = 0; i < words.size(); ++i)
    if (words[i] == ' ' &&
        (best == std::string::npos ||
         (i > middle ? i - middle : middle - i) < (best > middle ? best - middle : middle - best)))
      best = i;
  if (best == std::string::npos) return {};
  std::string out = words;
  out[best] = '\n';
  return out;
}

size_t longestLine(std::string_view s) {
  size_t longest = 0;
  for (size_t from = 0; from <= s.size();) {
    // A missing newline becomes the end of the text, so the last line is counted and the next
    // start ends the loop.
    const size_t end = std::min(s.find('\n', from), s.size());
    longest = std::max(longest, characters(s.substr(from, end - from)));
    from = end + 1;
  }
  return longest;
}

}  // namespace

void HintLabels::start() {
  // Held in a std::function so that the lambda can call itself by name for the children.
  std::function<void(zep::SceneObject&)> walk = [&](zep::SceneObject& o) {
    if (auto* text = o.getComponent<zep::UiText>()) {
      // The local position is read as a fraction of the screen, y up. It must be saved now, with
      // the words and size, because layOut overwrites them all; each layout then starts from the
      // scene's values, not from the last result.
      const glm::vec3 p = o.transform().localPosition();
      labels_.push_back({zep::Ref<zep::UiText>(text),
                         text->text(),
                         text->fontSize() > 0 ? text->fontSize() : 14,
                         {p.x, p.y}});
    }
    for (const auto& child : o.children()) walk(*child);
  };
  walk(object());
}

// Climbs the parents, so a text at any depth below this object counts, as does one on the object
// itself.
bool HintLabels::mine(const zep::UiText& text) const {
  for (const zep::SceneObject* o = &text.object(); o; o = o->parent())
    if (o == &object()) return true;
  return false;
}

HintLabels::Signature HintLabels::signature() const {
  const zep::Input& in = world().input();
  Signature s{in.screenWidth(), in.screenHeight()};
  // Squares of the positions rather than a count: hiding one label and showing another changes the
  // sum, so the layout runs again.
  for (size_t i = 0; i < labels_.size(); ++i)
    if (const zep::UiText* t = labels_[i].text.tryGet(); t && t->isActiveAndEnabled())
      s.labels += static_cast<int>(i + 1) * static_cast<int>(i + 1);
  const auto& ui = world().system<zep::UiElements>();
  for (const zep::UiImage* image : ui.images())
    if (image->isActiveAndEnabled() && image->texture().present()) ++s.images;
  // The labels' own texts are left out, since layOut itself changes their sizes. A text of 12
  // bytes at size 20 adds 20012.
  for (const zep::UiText* text : ui.texts())
    if (text->isActiveAndEnabled() && !mine(*text))
      s.texts += static_cast<int>(text->text().size()) + 1000 * text->fontSize();
  return s;
}

void HintLabels::lateUpdate() {
  const Signature s = signature();
  if (s == last_) return;
  last_ = s;
  layOut(s.W, s.H);
}

void HintLabels::layOut(int W, int H) {
  // Scaled by the shorter side: at 1080 u is 1.5, the gap 15 and the step 9. The lower bounds keep
  // both useful on small screens.
  const float u = static_cast<float>(std::min(W, H)) / 720.0f;
  const float gap = std::max(4.0f, std::round(10.0f * u));
  const float step = std::max(3.0f, std::round(6.0f * u));
  const float fW = static_cast<float>(W), fH = static_cast<float>(H);

  // Kept clear (top-left origin): every shown button, and every other text shown.
  std::vector<zep::Rect> taken;
  // The labels themselves are not listed, as they are about to move; empty or fully transparent
  // texts block nothing.
  const auto& ui = world().system<zep::UiElements>();
  for (const zep::UiImage* image : ui.images())
    if (image->isActiveAndEnabled() && image->texture().present())
      taken.push_back(flipped(image->screenRect(W, H), H));
  for (const zep::UiText* text : ui.texts())
    if (text->isActiveAndEnabled() && !mine(*text) && !text->text().empty() && text->color().a > 0)
      taken.push_back(flipped(text->estimatedScreenRect(W, H), H));

  const zep::Rect screen{gap, gap, fW - 2 * gap, fH - 2 * gap};
  // Earlier labels choose first, and later ones must keep clear of them.
  for (const Label& label : labels_) {
    zep::UiText* text = label.text.tryGet();
    if (!text || !text->isActiveAndEnabled()) continue;
    // One line where it keeps most of its size, else two if that is larger.
    const float wanted = std::max(16.0f, std::round(static_cast<float>(label.size) * u));
    std::string words = label.words;
    int size = fitting(wanted, screen.width, characters(words));
    // For a wanted 30, one line at 28 is kept; at 25 two lines are tried and used only if they
    // allow a larger size.
    if (static_cast<float>(size) < 0.9f * wanted) {
      std::string broken = twoLines(words);
      if (!broken.empty()) {
        const int two = fitting(wanted, screen.width, longestLine(broken));
        if (two > size) {
          size = two;
          words = std::move(broken);
        }
      }
    }
    // As near its scene place as the buttons and texts allow, smaller where it must be.
    const glm::vec2 want{label.place.x * fW, (1.0f - label.place.y) * fH};
    zep::Rect r;
    // From 20 the sizes tried are 17, 14, 11 and 9, and the search ends there. The rounding down
    // makes every retry smaller.
    for (size = std::max(size, 8);; size = static_cast<int>(static_cast<float>(size) * 0.85f)) {
      const glm::vec2 extent = zep::UiText::estimatedSize(words, size);
      // Centred on the wanted place, and left there if no free spot is found even at the last
      // size.
      r = {want.x - extent.x / 2, want.y - extent.y / 2, extent.x, extent.y};
      if (const auto at = driving::freeSpot(screen, extent.x, extent.y, taken, want, gap, step)) {
        r.x = at->x;
        r.y = at->y;
        break;
      }
      if (size <= 9) {
        world().log().write("HintLabels: no room for a hint label on this screen");
        break;
      }
    }
    text->setText(words);
    text->setFontSize(size);
    text->setAnchor(zep::TextAnchor::middleCenter);
    text->setAlignment(zep::TextAlignment::center);
    zep::Transform& t = text->object().transform();
    // The pixel offset alone carries the place, so the local x and y are cleared; z is kept.
    t.setLocalPosition({0, 0, t.localPosition().z});
    // Back to y up: a centre 200 below the top of a 720 screen becomes 520.
    text->setPixelOffset({r.center().x, fH - r.center().y});
    taken.push_back(r);
  }
}

}  // namespace game::excavator
