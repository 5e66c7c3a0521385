// HintLabels: fits a tutorial's hint labels to the screen. Each label (a text under this
// object, shown with its hint) keeps its own words and size at u = 1 (u = min(W, H) / 720),
// shrunk to fit the width, on two lines where one would have to shrink much (a narrow
// portrait screen), and is placed as near its scene place as it can be without covering a
// button or another text shown on the screen (the job's lines). It runs again when the
// screen size, the shown labels, buttons or other texts change; otherwise it costs a look
// at the screen's elements a frame.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/rect.h"
#include "engine/ui/ui_text.h"

namespace game::excavator {

class HintLabels : public zep::Behaviour {
  ZEP_COMPONENT(HintLabels)
 public:
  // Lays the shown labels out now for a W × H screen; what tests call too.
  void layOut(int W, int H);

  void start() override;
  void lateUpdate() override;

 private:
  struct Label {
    zep::Ref<zep::UiText> text;
    std::string words;  // as the scene wrote it, on one line
    int size = 0;       // the scene's font size, taken as the size at u = 1
    glm::vec2 place;    // the scene's anchor point, screen fractions
  };
  struct Signature {
    int W = 0, H = 0, labels = 0, images = 0, texts = 0;
    bool operator==(const Signature&) const = default;
  };
  Signature signature() const;
  bool mine(const zep::UiText& text) const;

  std::vector<Label> labels_;
  Signature last_;
};

}  // namespace game::excavator
