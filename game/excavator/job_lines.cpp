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

namespace {

// Breaks `text` at spaces into lines of at most `limit` characters (a longer word stands
// on a line of its own) and returns how many lines it made. Only spaces become breaks, so
// the text keeps its length; breaks it had already count as spaces.
int breakIntoLines(std::string& text, int limit) {
  int lines = 1, run = 0, runAtSpace = 0;
  size_t space = std::string::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    char& c = text[i];
    if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;  // within a UTF-8 character
    if (c == '\n') c = ' ';
    if (c == ' ') {
      space = i;
      runAtSpace = run;
    }
    if (++run > limit && c != ' ' && space != std::string::npos) {
      text[space] = '\n';
      ++lines;
      run -= runAtSpace + 1;
      space = std::string::npos;
    }
  }
  return lines;
}

int characters(const std::string& text) {
  int n = 0;
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

}  // namespace

void JobLines::start() {
  taskShown_.reserve(128);
  taskTrial_.reserve(128);
  const zep::Input& in = world().input();
  layout(in.screenWidth(), in.screenHeight());
}

void JobLines::update() {
  const zep::Input& in = world().input();
  if (in.screenWidth() == width_ && in.screenHeight() == height_ &&
      clock->text().size() == lengths_[0] && counter->text().size() == lengths_[1] &&
      task->text() == taskShown_)
    return;
  layout(in.screenWidth(), in.screenHeight());
}

void JobLines::layout(int W, int H) {
  width_ = W;
  height_ = H;
  lengths_[0] = clock->text().size();
  lengths_[1] = counter->text().size();
  if (W <= 0 || H <= 0) {
    taskShown_ = task->text();
    return;
  }

  const float u = static_cast<float>(std::min(W, H));
  // The largest size up to `want` (pixels) at which `text` fits in `room` pixels across.
  auto fitting = [](std::string_view text, float want, float room) {
    const float across = zep::UiText::estimatedSize(text, 100).x / 100.0f;
    return across > 0 ? std::min(want, room / across) : want;
  };
  auto sized = [](float pixels) { return std::max(8, static_cast<int>(std::floor(pixels))); };
  auto lineHeight = [](int size) { return zep::UiText::estimatedSize("0", size).y; };
  const float step = 0.25f * gap * u;  // between one line and the next

  // Between the corner groups when the clock and the count keep at least three quarters of
  // their sizes there; otherwise under them, across the screen. The task finds its room in
  // either place, so how long it is never sends the others away.
  const float between = static_cast<float>(W) - 2.0f * (sideRoom + gap) * u;
  bool fits = between > 0;
  zep::UiText* const others[2] = {&*clock, &*counter};
  const float otherWanted[2] = {clockSize * u, counterSize * u};
  for (int i = 0; i < 2 && fits; ++i)
    fits = fitting(others[i]->text(), otherWanted[i], between) >= 0.75f * otherWanted[i];
  const float room = fits ? between : static_cast<float>(W) - 2.0f * gap * u;
  const float top = (fits ? margin : topRoom + gap) * u;  // pixels down from the screen's top
  int otherSizes[2];
  float othersHeight = 0;
  for (int i = 0; i < 2; ++i) {
    otherSizes[i] = sized(fitting(others[i]->text(), otherWanted[i], room));
    othersHeight += step + lineHeight(otherSizes[i]);
  }

  // The task: the fewest lines (up to three) at which it keeps three quarters of its size,
  // else the lines that give it the largest size. Between the corner groups all three
  // lines must also end above the groups' lower edge.
  const std::string& said = task->text();
  const float want = taskSize * u;
  const float below = fits ? topRoom * u - top - othersHeight : 0;
  // The task broken into at most `lines` lines as even as its words allow, in taskTrial_.
  auto breakTask = [&](int lines) {
    taskTrial_ = said;
    int limit = (characters(said) + lines - 1) / lines;
    while (breakIntoLines(taskTrial_, limit) > lines) ++limit;
  };
  int bestSize = 0, bestLines = 1;
  for (int lines = 1; lines <= 3; ++lines) {
    breakTask(lines);
    float pixels = fitting(taskTrial_, want, room);
    if (fits) pixels = std::min(pixels, below / (1.2f * static_cast<float>(lines)));
    const int size = sized(pixels);
    if (size > bestSize) bestSize = size, bestLines = lines;
    if (size >= 0.75f * want) break;
  }
  breakTask(bestLines);
  task->setText(taskTrial_);
  taskShown_ = taskTrial_;

  float y = top;
  auto place = [&](zep::UiText& line, int size) {
    line.setFontSize(size);
    line.setAnchor(zep::TextAnchor::upperCenter);
    line.setAlignment(zep::TextAlignment::center);
    line.setPixelOffset({0, 0});
    zep::Transform& t = line.object().transform();
    t.setLocalPosition({0.5f, 1.0f - y / static_cast<float>(H), t.localPosition().z});
    y += zep::UiText::estimatedSize(line.text(), size).y + step;
  };
  place(*task, bestSize);
  for (int i = 0; i < 2; ++i) place(*others[i], otherSizes[i]);
}

}  // namespace game::excavator
