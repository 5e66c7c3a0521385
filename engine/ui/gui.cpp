/*
 * Runs an immediate-mode GUI: between beginPass() and endPass() the controls are called anew for
 * one event, and each reacts to that event's type. Buttons and text fields get ids by call order,
 * so a press claimed in the PointerDown pass matches its release only if the same ones are called
 * in the same order in the PointerUp pass. Repaint passes record draws into a list that endPass()
 * swaps into lastRepaint_. Focus is held by control name, or by id for a control without one, and
 * steers Key events to a text field.
 */
#include "engine/ui/gui.h"

#include <cmath>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

#include "engine/input/input.h"

namespace zep {

namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the UTF-8 sequence starting at s[i], or 0 when it is not a whole, valid-looking
// sequence (typed text comes from outside; a broken byte is dropped, never half-kept).
size_t sequenceLength(std::string_view s, size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  // The lead byte's high bits give the length: 0xC3 >> 5 is 0x6, so 2 bytes; 0xE2 >> 4 is 0xE, so
  // 3. A stray continuation byte matches nothing and gives 0.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if (!isContinuation(static_cast<unsigned char>(s[i + k]))) return 0;
  return n;
}

size_t characterCount(std::string_view s) {
  size_t n = 0;
  for (char c : s)
    if (!isContinuation(static_cast<unsigned char>(c))) ++n;
  return n;
}

// Drops trailing continuation bytes, then the lead byte: "aé" is 61 C3 A9, loses A9 and C3, and
// leaves "a".
void removeLastCharacter(std::string& s) {
  while (!s.empty() && isContinuation(static_cast<unsigned char>(s.back()))) s.pop_back();
  if (!s.empty()) s.pop_back();
}

// Appends the printable characters of `typed`, stopping at maxLength characters (< 0: none).
void appendTyped(std::string& out, std::string_view typed, int maxLength) {
  // Counting starts from the text already there, so the limit covers the whole field. Text already
  // over it is not trimmed; it just gets no more.
  size_t count = characterCount(out);
  for (size_t i = 0; i < typed.size();) {
    const size_t n = sequenceLength(typed, i);
    if (n == 0) {
      // Skips one byte, not a whole sequence, so a good character right after a broken lead byte
      // is kept.
      ++i;
      continue;
    }
    const auto c = static_cast<unsigned char>(typed[i]);
    const bool control = n == 1 && (c < 0x20 || c == 0x7F);
    if (!control) {
      if (maxLength >= 0 && count >= static_cast<size_t>(maxLength)) return;
      out.append(typed.substr(i, n));
      ++count;
    }
    i += n;
  }
}

glm::mat3 translation(glm::vec2 t) {
  glm::mat3 m(1.0f);
  m[2] = glm::vec3(t, 1.0f);
  return m;
}

const Texture kNoTexture;
const GuiStyle kPlainStyle;

}  // namespace

// ---------------------------------------------------------------------------------------
// Passes

void Gui::beginPass(const GuiEvent& event, int screenWidth, int screenHeight) {
  event_ = event;
  screenWidth_ = screenWidth;
  screenHeight_ = screenHeight;
  // Ids start again from 1 in each pass; 0 is kept to mean no control.
  controlCounter_ = 0;
  beginComponent();
  if (event_.type == GuiEventType::PointerDown) {
    pressedControl_ = 0;
    pressedTextField_ = false;
    pressedName_.clear();
  }
  if (event_.type == GuiEventType::Repaint) {
    // spare_ takes the list from two repaints ago (its strings keep their buffers for
    // record() to reuse); draws_ starts empty with its capacity.
    std::swap(draws_, spare_);
    // Three lists take turns: this swap and the one in endPass() leave lastRepaint_ untouched
    // until the new list is complete.
    draws_.clear();
  }
}

// Leaves controlCounter_ alone, so a call in the middle of a pass does not hand out the same ids
// twice.
void Gui::beginComponent() {
  matrix_ = glm::mat3(1.0f);
  depth_ = 0;
  color_ = Color::white();
  background_ = Color::white();
  nextName_.clear();
}

void Gui::resetInteraction() {
  pressedControl_ = 0;
  pressedTextField_ = false;
  pressedName_.clear();
  focusedId_ = 0;
  focused_.clear();
  pendingFocus_.clear();
}

void Gui::endPass() {
  switch (event_.type) {
    case GuiEventType::PointerDown:
      // Focus is settled after all controls have run, because a later one with a lower depth may
      // still take the press. A press that lands on no text field clears the focus.
      if (pressedTextField_) {
        focusedId_ = pressedControl_;
        focused_ = pressedName_;
      } else {
        focusedId_ = 0;
        focused_.clear();
      }
      break;
    // Cleared only now, since clickedNow() compares against it during the pass.
    case GuiEventType::PointerUp: pressedControl_ = 0; break;
    case GuiEventType::Repaint: std::swap(draws_, lastRepaint_); break;
    case GuiEventType::Key: break;
  }
  // A name that no control took must not carry over to the next pass.
  nextName_.clear();
}

// ---------------------------------------------------------------------------------------
// Control bookkeeping

std::uint32_t Gui::nextId() { return ++controlCounter_; }

// The returned reference is to controlName_, which the next control overwrites. Controls that
// ignore the name still call this, so it cannot pass to a later one.
const std::string& Gui::takeName() {
  controlName_.swap(nextName_);
  nextName_.clear();
  return controlName_;
}

void Gui::setNextControlName(std::string_view name) { nextName_.assign(name); }

void Gui::focusControl(std::string_view name) {
  if (name.empty()) {
    focusedId_ = 0;
    focused_.clear();
    pendingFocus_.clear();
    return;
  }
  // The name waits, over several passes if need be, until a button or text field bearing it
  // reaches focusedNow().
  pendingFocus_.assign(name);
}

bool Gui::hit(Rect r, glm::vec2 guiPoint) const {
  // The point is taken back through the inverse matrix, so a rotated control is still tested
  // against its plain rectangle.
  const glm::vec3 local = glm::inverse(matrix_) * glm::vec3(guiPoint, 1.0f);
  return r.contains({local.x, local.y});
}

void Gui::claimPress(std::uint32_t id, Rect r, bool textField) {
  if (event_.type != GuiEventType::PointerDown || !hit(r, event_.position)) return;
  // The lowest depth wins, and on a tie the first control called: claims at depths 2, 1, 1 leave
  // the press with the second.
  if (pressedControl_ != 0 && depth_ >= pressedDepth_) return;
  pressedControl_ = id;
  pressedDepth_ = depth_;
  pressedTextField_ = textField;
  // Relies on the control having called takeName() before claimPress().
  pressedName_ = controlName_;
}

bool Gui::clickedNow(std::uint32_t id, Rect r) const {
  return event_.type == GuiEventType::PointerUp && pressedControl_ == id && hit(r, event_.position);
}

// Besides answering, this takes up a pending focus request. A named focus follows the name even
// when the control's id changes; the id decides only when the focused name is empty.
bool Gui::focusedNow(std::uint32_t id, const std::string& name) {
  if (!pendingFocus_.empty() && name == pendingFocus_) {
    focusedId_ = id;
    focused_ = name;
    pendingFocus_.clear();
  }
  if (!focused_.empty()) return name == focused_;
  return focusedId_ != 0 && focusedId_ == id;
}

// The reference points into draws_, so it holds only until the next record.
GuiDraw& Gui::record(const char* kind, Rect r, std::string_view text, const Texture* image,
                     const GuiStyle& style) {
  const size_t k = draws_.size();
  GuiDraw& d = draws_.emplace_back();
  if (k < spare_.size()) {
    // Take over the buffers of the record in the same place two repaints ago.
    d.kind = std::move(spare_[k].kind);
    d.text = std::move(spare_[k].text);
    d.texture = std::move(spare_[k].texture);
    d.image = std::move(spare_[k].image);
    d.style = std::move(spare_[k].style);
  }
  d.kind.assign(kind);
  d.rect = r;
  d.matrix = matrix_;
  d.text.assign(text);
  const Texture& picture = image ? *image : kNoTexture;
  d.texture.assign(picture.name());
  d.image = picture;
  d.scaleMode = ScaleMode::StretchToFill;
  d.fontSize = style.fontSize;
  d.style = style;  // its picture's name reuses the buffer taken over above
  d.depth = depth_;
  d.color = color_;
  d.backgroundColor = background_;
  return d;
}

// ---------------------------------------------------------------------------------------
// Controls

void Gui::box(Rect r, std::string_view text) { box(r, text, skin_.box); }

void Gui::box(Rect r, std::string_view text, const GuiStyle& style) {
  // Boxes, labels and textures use no id, so showing them in one pass and not another leaves the
  // ids of buttons unchanged.
  takeName();
  if (event_.type == GuiEventType::Repaint) record("box", r, text, nullptr, style);
}

bool Gui::button(Rect r, std::string_view text) { return button(r, text, skin_.button); }

bool Gui::button(Rect r, std::string_view text, const GuiStyle& style) {
  const std::uint32_t id = nextId();
  const std::string& name = takeName();
  claimPress(id, r, false);
  // Called for its side effect: it lets focusControl() land on a button.
  focusedNow(id, name);
  if (event_.type == GuiEventType::Repaint) record("button", r, text, nullptr, style);
  const bool clicked = clickedNow(id, r);
  clicks_ += clicked;
  return clicked;
}

bool Gui::button(Rect r, const Texture& image) {
  const std::uint32_t id = nextId();
  const std::string& name = takeName();
  claimPress(id, r, false);
  focusedNow(id, name);
  if (event_.type == GuiEventType::Repaint) record("imageButton", r, {}, &image, skin_.button);
  const bool clicked = clickedNow(id, r);
  clicks_ += clicked;
  return clicked;
}

void Gui::label(Rect r, std::string_view text) { label(r, text, skin_.label); }

void Gui::label(Rect r, std::string_view text, const GuiStyle& style) {
  takeName();
  if (event_.type == GuiEventType::Repaint) record("label", r, text, nullptr, style);
}

void Gui::label(Rect r, const Texture& image) {
  takeName();
  if (event_.type == GuiEventType::Repaint) record("label", r, {}, &image, skin_.label);
}

// Keeps no text of its own: the caller must store the returned string and pass it in again on the
// next pass, or the edit is lost.
std::string Gui::textField(Rect r, std::string_view text, int maxLength) {
  const std::uint32_t id = nextId();
  const std::string& name = takeName();
  claimPress(id, r, true);
  const bool focused = focusedNow(id, name);
  std::string out(text);
  if (event_.type == GuiEventType::Key && focused) {
    if (event_.key == static_cast<int>(Key::Backspace)) removeLastCharacter(out);
    appendTyped(out, event_.text, maxLength);
  }
  if (event_.type == GuiEventType::Repaint) record("textField", r, out, nullptr, skin_.textField);
  return out;
}

void Gui::drawTexture(Rect r, const Texture& image, ScaleMode mode) {
  takeName();
  if (event_.type != GuiEventType::Repaint) return;
  record("texture", r, {}, &image, kPlainStyle).scaleMode = mode;
}

// ---------------------------------------------------------------------------------------
// State

void Gui::rotateAroundPivot(float degrees, glm::vec2 pivot) {
  // With y down, the ordinary rotation matrix turns +x toward +y: clockwise on screen.
  const float a = glm::radians(degrees);
  const float c = std::cos(a), s = std::sin(a);
  glm::mat3 rotation(1.0f);
  rotation[0] = glm::vec3(c, s, 0);
  rotation[1] = glm::vec3(-s, c, 0);
  // Read from the right: earlier transforms first, then pivot to origin, turn, and back. With 90
  // degrees about (10, 10), the point (20, 10) goes to (10, 20).
  matrix_ = translation(pivot) * rotation * translation(-pivot) * matrix_;
}

}  // namespace zep
