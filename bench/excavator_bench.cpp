// One frame of the "kazici" scene with every arm moving: the digging arm's twelve buttons,
// the front loader's four and the front legs held (each pair's two directions taking turns
// every 1.5 s, so the parts travel between their limits), the bucket thumb on its keys,
// the backhoe driving forward and back with its driver's hands on the wheel, the tipper
// idling beside it. The tutorials are marked as done. The scene is loaded again every 20 s
// of game time, outside the timing, so the machine stays on its ground; the log (the drive
// and the loader write a line per moving step) is emptied every 10 s. The scene's soil heap
// (150 chunks) is part of every frame; a third case times frames of digging into it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/scene_io/scene_loader.h"
#include "game/driving/button_true_false.h"

namespace {

using game::driving::ButtonTrueFalse;

// The scene, or the reason it did not load and an end to the run.
void loadKazici(zep::App& app) {
  if (app.loadSceneNow("kazici")) return;
  std::fprintf(stderr, "excavator_bench: %s\n", app.lastSceneError().c_str());
  std::exit(1);
}

// The panel's held buttons in pairs (up, down) and the drive pedals.
std::vector<ButtonTrueFalse*> load(zep::App& app) {
  loadKazici(app);
  std::vector<ButtonTrueFalse*> held;
  for (const char* group : {"Controls/RearArm", "Controls/FrontArm"})
    for (const auto& b : app.findPath(group)->children())
      held.push_back(b->getComponent<ButtonTrueFalse>());
  held.push_back(app.findPath("Controls/Forward")->getComponent<ButtonTrueFalse>());
  held.push_back(app.findPath("Controls/Back")->getComponent<ButtonTrueFalse>());
  return held;
}

void frameOfKazici(benchmark::State& state, bool moving) {
  zep::AppConfig config;
  config.inMemoryPrefs = true;
  zep::App app(config);
  zep::registerContentScenes(app, ZEPHOLT_CONTENT_DIR);
  for (const char* key : {"tutorial1", "tutorial2", "tutorial3"}) app.prefs().setInt(key, 1);
  std::vector<ButtonTrueFalse*> held = load(app);
  zep::FrameInput input;
  input.deltaTime = 1.0f / 60.0f;
  input.keyEvents.reserve(4);
  for (int i = 0; i < 60; ++i) app.frame(input);
  long frame = 0;
  for (auto _ : state) {
    const bool first = (frame / 90) % 2 == 0;
    input.keyEvents.clear();
    if (moving) {
      for (size_t i = 0; i < held.size(); ++i) held[i]->pressed = (i % 2 == 0) == first;
      if (frame % 90 == 0) {
        input.keyEvents.push_back({zep::Key::LeftControl, true});
        input.keyEvents.push_back({first ? zep::Key::G : zep::Key::T, false});
        input.keyEvents.push_back({first ? zep::Key::T : zep::Key::G, true});
      }
    }
    app.frame(input);
    ++frame;
    if (frame % 600 == 0) app.log().clear();
    if (frame % 1200 == 0) {
      state.PauseTiming();
      held = load(app);
      state.ResumeTiming();
    }
  }
}

// A frame of digging, as the autopilot digs: the rear bucket drawn in along the ground
// through the soil heap (the second section in for 3.5 s), curled (0.75 s) and lifted out
// (1 s), with the chunks it meets awake and carried and the rest of the heap asleep. Each
// dig starts on a fresh scene whose heap has come to rest, with the arm reached out over
// the far side of the heap and the boom down behind it (loaded, settled and reached
// outside the timing).
void BM_FrameOfKaziciDigging(benchmark::State& state) {
  zep::AppConfig config;
  config.inMemoryPrefs = true;
  zep::App app(config);
  zep::registerContentScenes(app, ZEPHOLT_CONTENT_DIR);
  for (const char* key : {"tutorial1", "tutorial2", "tutorial3"}) app.prefs().setInt(key, 1);
  zep::FrameInput input;
  input.deltaTime = 1.0f / 60.0f;
  ButtonTrueFalse *secondDown = nullptr, *bucketClose = nullptr, *boomUp = nullptr;
  auto button = [&](const char* name) {
    return app.findPath(std::string("Controls/RearArm/") + name)->getComponent<ButtonTrueFalse>();
  };
  auto hold = [&](std::initializer_list<ButtonTrueFalse*> buttons, int frames) {
    for (int i = 0; i < frames; ++i) {
      for (auto* b : buttons) b->pressed = true;
      app.frame(input);
    }
    for (auto* b : buttons) b->pressed = false;
  };
  auto fresh = [&] {
    loadKazici(app);
    secondDown = button("SecondDown");
    bucketClose = button("BucketClose");
    boomUp = button("BoomUp");
    for (int i = 0; i < 180; ++i) app.frame(input);
    hold({button("ExtendOut"), button("SecondUp")}, 132);
    hold({button("BoomDown")}, 60);
  };
  fresh();
  long frame = 0;
  for (auto _ : state) {
    secondDown->pressed = frame < 210;
    bucketClose->pressed = frame >= 210 && frame < 255;
    boomUp->pressed = frame >= 255;
    app.frame(input);
    if (++frame == 315) {
      state.PauseTiming();
      app.log().clear();
      fresh();
      frame = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_FrameOfKaziciDigging)->Unit(benchmark::kMicrosecond);

void BM_FrameOfKaziciEveryArmMoving(benchmark::State& state) { frameOfKazici(state, true); }
void BM_FrameOfKaziciIdle(benchmark::State& state) { frameOfKazici(state, false); }
BENCHMARK(BM_FrameOfKaziciEveryArmMoving)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOfKaziciIdle)->Unit(benchmark::kMicrosecond);

}  // namespace
