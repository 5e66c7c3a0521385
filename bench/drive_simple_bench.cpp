// One frame of the "drive_simple" scene while the machine drives: forward for two seconds,
// then back for two (the delayed reverse starts a routine every physics step), towing its
// trailer, with the touch wheel and the wheel followers running. The scene is loaded again
// every 20 s of game time, outside the timing, so the machine stays on its ground.
#include <benchmark/benchmark.h>

#include "engine/app/app.h"
#include "engine/scene_io/scene_loader.h"
#include "game/driving/button_true_false.h"

namespace {

using game::driving::ButtonTrueFalse;

struct Buttons {
  ButtonTrueFalse* forward = nullptr;
  ButtonTrueFalse* back = nullptr;
};

Buttons load(zep::App& app) {
  app.loadSceneNow("drive_simple");
  Buttons b;
  b.forward = app.findPath("Canvas/Controls/Forward")->getComponent<ButtonTrueFalse>();
  b.back = app.findPath("Canvas/Controls/Back")->getComponent<ButtonTrueFalse>();
  return b;
}

void BM_FrameOfDriveSimple(benchmark::State& state) {
  zep::AppConfig config;
  config.inMemoryPrefs = true;
  zep::App app(config);
  zep::registerContentScenes(app, ZEPHOLT_CONTENT_DIR);
  Buttons b = load(app);
  zep::FrameInput input;
  input.deltaTime = 1.0f / 60.0f;
  for (int i = 0; i < 60; ++i) app.frame(input);
  long frame = 0;
  for (auto _ : state) {
    const bool forward = (frame / 120) % 2 == 0;
    b.forward->pressed = forward;
    b.back->pressed = !forward;
    app.frame(input);
    if (++frame % 1200 == 0) {
      state.PauseTiming();
      b = load(app);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_FrameOfDriveSimple)->Unit(benchmark::kMicrosecond);

}  // namespace
