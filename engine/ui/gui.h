// The immediate-mode GUI. Components draw it from onGui(Gui&), which the App calls once per
// queued GUI event (pointer down, pointer up, key/text) and once to repaint. Rectangles are
// pixels from the top-left corner, y down. Every repaint pass is recorded as a draw list
// that tests and the runner's report read; the window backend draws the same list.
//
// A button reports its click in the pass of the pointer-up event when the press began
// inside it and the release is inside it too. The current matrix (rotation about a pivot)
// applies to hit tests as it does to drawing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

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

struct GuiStyle {
  int fontSize = 0;  // 0: the default size of the font (14 px)
};

struct GuiSkin {
  GuiStyle box, button, label, textField;
};

enum class ScaleMode { StretchToFill, ScaleAndCrop, ScaleToFit };

// One recorded control of a repaint pass.
struct GuiDraw {
  std::string kind;  // "box", "button", "imageButton", "label", "textField", "texture"
  Rect rect;         // as given, before the matrix
  glm::mat3 matrix{1.0f};
  std::string text;
  std::string texture;  // texture name, empty for none
  int fontSize = 0;
  int depth = 0;
  Color color;            // GUI.color at the call
  Color backgroundColor;  // background tint at the call
};

class Gui {
 public:
  // --- driven by the App ---
  void beginPass(const GuiEvent& event, int screenWidth, int screenHeight);
  void endPass();
  // Before each component's onGui: its depth and matrix start fresh.
  void beginComponent();
  const GuiEvent& event() const { return event_; }
  GuiEventType eventType() const { return event_.type; }

  // --- controls ---
  void box(Rect r, std::string_view text = {});
  bool button(Rect r, std::string_view text);
  bool button(Rect r, const Texture& image);  // image button
  void label(Rect r, std::string_view text);
  void label(Rect r, const Texture& image);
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
  // Rotates everything drawn after it about a pivot point (GUI pixels), degrees clockwise
  // on screen (y is down).
  void rotateAroundPivot(float degrees, glm::vec2 pivot);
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

 private:
  bool hit(Rect r, glm::vec2 guiPoint) const;
  void record(const char* kind, Rect r, std::string_view text, const Texture* image, int fontSize);
  std::uint32_t nextId();

  GuiEvent event_;
  int screenWidth_ = 0, screenHeight_ = 0;
  glm::mat3 matrix_{1.0f};
  int depth_ = 0;
  Color color_ = Color::white();
  Color background_ = Color::white();
  GuiSkin skin_;
  std::vector<GuiDraw> draws_, lastRepaint_;
  // Button press tracking: the id of the control the pointer went down in.
  std::uint32_t controlCounter_ = 0;
  std::uint32_t pressedControl_ = 0;
  std::string nextName_, focused_, pendingFocus_;
  bool textFieldFocusedByPointer_ = false;
};

}  // namespace zep
