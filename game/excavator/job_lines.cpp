#include "game/excavator/job_lines.h"

#include <algorithm>
#include <cmath>

#include "engine/app/app.h"
#include "engine/core/scene_object.h"

namespace game::excavator {

ZEP_REGISTER(JobLines, "JobLines") {
  f.field("task", &JobLines::task);
  f.field("clock", &JobLines::clock);
  f.field("counter", &JobLines::counter);
  f.field("taskSize", &JobLines::taskSize);
  f.field("clockSize", &JobLines::clockSize);
  f.field("counterSize", &JobLines::counterSize);
  f.field("sideRoom", &JobLines::sideRoom);
  f.field("topRoom", &JobLines::topRoom);
  f.field("gap", &JobLines::gap);
  f.field("margin", &JobLines::margin);
}

void JobLines::start() {
  const zep::Input& in = world().input();
  layout(in.screenWidth(), in.screenHeight());
}

void JobLines::update() {
  const zep::Input& in = world().input();
  const size_t lengths[3] = {task->text().size(), clock->text().size(), counter->text().size()};
  if (in.screenWidth() == width_ && in.screenHeight() == height_ &&
      std::equal(lengths, lengths + 3, lengths_))
    return;
  layout(in.screenWidth(), in.screenHeight());
}

void JobLines::layout(int W, int H) {
  width_ = W;
  height_ = H;
  zep::UiText* lines[3] = {&*task, &*clock, &*counter};
  const float wanted[3] = {taskSize, clockSize, counterSize};
  for (int i = 0; i < 3; ++i) lengths_[i] = lines[i]->text().size();
  if (W <= 0 || H <= 0) return;

  const float u = static_cast<float>(std::min(W, H));
  // The largest size up to `want` (pixels) at which `line` fits in `room` pixels across.
  auto fitting = [](const zep::UiText& line, float want, float room) {
    const float across = zep::UiText::estimatedSize(line.text(), 100).x / 100.0f;
    return across > 0 ? std::min(want, room / across) : want;
  };
  // Between the corner groups when every line keeps at least three quarters of its size
  // there; otherwise under them, across the screen.
  const float between = static_cast<float>(W) - 2.0f * (sideRoom + gap) * u;
  bool fits = between > 0;
  for (int i = 0; i < 3 && fits; ++i)
    fits = fitting(*lines[i], wanted[i] * u, between) >= 0.75f * wanted[i] * u;
  const float room = fits ? between : static_cast<float>(W) - 2.0f * gap * u;
  float top = (fits ? margin : topRoom + gap) * u;  // pixels down from the screen's top

  for (int i = 0; i < 3; ++i) {
    zep::UiText& line = *lines[i];
    const int size = std::max(8, static_cast<int>(std::floor(fitting(line, wanted[i] * u, room))));
    line.setFontSize(size);
    line.setAnchor(zep::TextAnchor::upperCenter);
    line.setPixelOffset({0, 0});
    zep::Transform& t = line.object().transform();
    t.setLocalPosition({0.5f, 1.0f - top / static_cast<float>(H), t.localPosition().z});
    top += zep::UiText::estimatedSize("0", size).y + 0.25f * gap * u;
  }
}

}  // namespace game::excavator
