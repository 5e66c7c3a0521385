// The immediate-mode GUI. Components draw it from onGui(Gui&), which the App calls once per
// queued GUI event (pointer down, pointer up, key/text) and once to repaint. Rectangles are
// pixels from the top-left corner, y down. Every repaint pass is recorded as a draw list
// that tests and the runner's report read; the window backend draws the same list. This
// module decides what is pressed, focused and typed; it does not draw pixels.
//
// A button reports its click in the pass of the pointer-up event when the press began
// inside it and the release is inside it too. Controls are told apart by their call order
// within a pass (interactive controls only: buttons, image buttons, text fields), so a
// press survives from one frame to the next as long as the same controls are drawn.
// When several controls lie under the pointer-down, the one with the lowest depth takes
// the press (lower depth is nearer the viewer); among equal depths the first one drawn.
// The current matrix (rotation about a pivot) applies to hit tests as it does to drawing.
//
// Focus: a pointer-down on a text field focuses it, a pointer-down anywhere else clears
// the focus; focusControl(name) focuses the control named with setNextControlName when it
// is next drawn. Only the focused field takes typed text and backspace.
#pragma once

#include <cstdint>
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/texture.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"

namespace zep {

enum class GuiEventType { Repaint, PointerDown, PointerUp, Key };

struct GuiEvent {
  GuiEventType type = GuiEventType::Repaint;
  glm::vec2 position{0, 0};  // GUI pixels (top-left origin) for pointer events
  int key = 0;               // zep::Key value for Key events (0 for typed text only)
  std::string text;          // typed text for Key events
};

// How one kind of control looks and how large its text is. The defaults are the engine's
// plain look: no panel (a box, button or field gets its own fill from GuiSkin), white
// text 4 px in from the edge. A game gives its controls its own look by setting these.
struct GuiStyle {
  int fontSize = 0;  // 0: the default size of the font (14 px)
  // The panel behind the text: a flat fill of this colour, or, with a picture, the picture
  // tinted by it. Either is tinted again by the GUI's background colour at the call.
  Color background = Color::clear();
  Color text = Color::white();  // tinted by the GUI's colour at the call
  // An outline drawn inside the rectangle's edge (nothing at width 0 or a clear colour).
  Color border = Color::clear();
  float borderWidth = 0;
  // A nine-slice picture: its corners keep their shape, its edges stretch one way and its
  // middle both. `slice` is the picture pixels at each edge kept unstretched; `corner` is
  // the screen pixels those are drawn at (0: as many as `slice`), never more than half
  // the rectangle's shorter side.
  Texture picture{};
  int slice = 0;
  float corner = 0;
  float padding = 4;  // text inset from the edge (labels, fields)

  // Lets a component keep a style as a designer-set field.
  template <class List>
  static void describe(List& f) {
    f.field("fontSize", &GuiStyle::fontSize);
    f.field("background", &GuiStyle::background);
    f.field("text", &GuiStyle::text);
    f.field("border", &GuiStyle::border);
    f.field("borderWidth", &GuiStyle::borderWidth);
    f.field("picture", &GuiStyle::picture);
    f.field("slice", &GuiStyle::slice);
    f.field("corner", &GuiStyle::corner);
    f.field("padding", &GuiStyle::padding);
  }
};

// The styles the controls take when none is given. Labels draw no panel; boxes, buttons and
// text fields start as dark, slightly see-through panels.
struct GuiSkin {
  GuiStyle box{.background = {0.08f, 0.08f, 0.1f, 0.6f}};
  GuiStyle button{.background = {0.25f, 0.26f, 0.3f, 0.9f}};
  GuiStyle label;
  GuiStyle textField{.background = {0.04f, 0.04f, 0.05f, 0.9f}};
};

enum class ScaleMode { StretchToFill, ScaleAndCrop, ScaleToFit };

// One recorded control of a repaint pass.
struct GuiDraw {
  std::string kind;  // "box", "button", "imageButton", "label", "textField", "texture"
  Rect rect;         // as given, before the matrix
  glm::mat3 matrix{1.0f};
  std::string text;
  std::string texture;                             // texture name, empty for none
  Texture image;                                   // the picture itself, for the renderer
  ScaleMode scaleMode = ScaleMode::StretchToFill;  // drawTexture only
  int fontSize = 0;
  GuiStyle style;  // the look it was drawn with (its fontSize is fontSize)
  int depth = 0;
  Color color;            // colour tint at the call
  Color backgroundColor;  // background tint at the call
};

class Gui {
 public:
  // --- driven by the App ---
  void beginPass(const GuiEvent& event, int screenWidth, int screenHeight);
  void endPass();
  // Before each component's onGui: its matrix, depth and tints start fresh and no control
  // name is pending, so nothing one component sets leaks into the next (the skin is shared).
  void beginComponent();
  // Forgets the press in progress and the focus, so a release or typing after a scene
  // change acts on nothing in the new scene.
  void resetInteraction();
  const GuiEvent& event() const { return event_; }
  GuiEventType eventType() const { return event_.type; }

  // --- controls ---
  void box(Rect r, std::string_view text = {});
  void box(Rect r, std::string_view text, const GuiStyle& style);  // a style of its own
  bool button(Rect r, std::string_view text);
  bool button(Rect r, std::string_view text, const GuiStyle& style);
  bool button(Rect r, const Texture& image);  // image button
  void label(Rect r, std::string_view text);
  void label(Rect r, const Texture& image);
  void label(Rect r, std::string_view text, const GuiStyle& style);  // a style of its own
  // Single-line text field: returns the text after this pass's typing (the focused field
  // takes typed characters; backspace removes the last one). maxLength < 0: unlimited.
  std::string textField(Rect r, std::string_view text, int maxLength = -1);
  void setNextControlName(std::string_view name);
  void focusControl(std::string_view name);
  const std::string& focusedControlName() const { return focused_; }
  void drawTexture(Rect r, const Texture& image, ScaleMode mode = ScaleMode::StretchToFill);

  // --- state ---
  const glm::mat3& matrix() const { return matrix_; }
  void setMatrix(const glm::mat3& m) { matrix_ = m; }
  // Rotates everything drawn after it about a pivot point, degrees clockwise on screen (y
  // is down). The pivot is in GUI pixels of the screen, not moved by the current matrix;
  // the rotation is applied after it. Save matrix() first to restore it.
  void rotateAroundPivot(float degrees, glm::vec2 pivot);
  // Drawing order of the current component: lower depth is drawn later (on top).
  int depth() const { return depth_; }
  void setDepth(int depth) { depth_ = depth; }
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  Color backgroundColor() const { return background_; }
  void setBackgroundColor(Color c) { background_ = c; }
  GuiSkin& skin() { return skin_; }  // shared by all components for the App's life
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }

  // --- reading back ---
  // The controls of the last completed repaint pass.
  const std::vector<GuiDraw>& drawList() const { return lastRepaint_; }
  // Controls recorded so far in the current pass (repaint only).
  const std::vector<GuiDraw>& currentDraws() const { return draws_; }
  // Buttons clicked since the App began (a game's click sound watches it).
  std::uint64_t clickCount() const { return clicks_; }

 private:
  bool hit(Rect r, glm::vec2 guiPoint) const;
  GuiDraw& record(const char* kind, Rect r, std::string_view text, const Texture* image,
                  const GuiStyle& style);
  std::uint32_t nextId();
  // Consumes the name given by setNextControlName for the control being drawn.
  const std::string& takeName();
  // The pointer-down part of a press: claims it for `id` if it is under the pointer and
  // nothing nearer took it.
  void claimPress(std::uint32_t id, Rect r, bool textField);
  bool clickedNow(std::uint32_t id, Rect r) const;
  bool focusedNow(std::uint32_t id, const std::string& name);

  GuiEvent event_;
  int screenWidth_ = 0, screenHeight_ = 0;
  glm::mat3 matrix_{1.0f};
  int depth_ = 0;
  Color color_ = Color::white();
  Color background_ = Color::white();
  GuiSkin skin_;
  // Repaint records: draws_ fills during the pass and becomes lastRepaint_ at its end;
  // spare_ holds the list before that, whose string buffers the next pass reuses so a
  // steady GUI allocates nothing.
  std::vector<GuiDraw> draws_, lastRepaint_, spare_;
  std::uint32_t controlCounter_ = 0;
  std::uint64_t clicks_ = 0;
  // The control the pointer went down in (0: none), the depth it was drawn at, and
  // whether it is a text field (which takes the focus).
  std::uint32_t pressedControl_ = 0;
  int pressedDepth_ = 0;
  bool pressedTextField_ = false;
  std::string pressedName_;
  // Focus: by name when the focused control has one, else by id.
  std::uint32_t focusedId_ = 0;
  std::string nextName_, controlName_, focused_, pendingFocus_;
};

}  // namespace zep
