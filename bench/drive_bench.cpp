// One frame of the "drive_test" scene while the truck drives on its touch controls: the
// throttle held, a finger on the steering wheel swinging it left and right, a gear tap every
// two seconds (up, then down), the dashboard drawn on screen and in the cab. The scene is
// loaded again every 20 s of game time, outside the timing, so the truck stays on its ground.
#include <benchmark/benchmark.h>

#include <cmath>
#include <glm/vec2.hpp>

#include "engine/app/app.h"
#include "engine/scene_io/scene_loader.h"
#include "engine/ui/ui_image.h"
#include "game/driving/kontrolmobile.h"

namespace {

struct Controls {
  glm::vec2 gas, gearUp, gearDown, wheel;
};

glm::vec2 centreOf(zep::App& app, const char* path, const zep::FrameInput& input) {
  return app.findPath(path)
      ->getComponent<zep::UiImage>()
      ->screenRect(input.screenWidth, input.screenHeight)
      .center();
}

Controls load(zep::App& app, const zep::FrameInput& input) {
  app.loadSceneNow("drive_test");
  app.frame(input);  // the wheel finds its place on the screen as it starts
  Controls c;
  c.gas = centreOf(app, "Controls/Gas", input);
  c.gearUp = centreOf(app, "Controls/GearUp", input);
  c.gearDown = centreOf(app, "Controls/GearDown", input);
  c.wheel =
      app.findPath("Controls/Wheel")->getComponent<game::driving::kontrolmobile>()->wheelCenter;
  return c;
}

// The touches of frame `frame`: throttle from the first frame, the wheel finger on the rim
// swinging ±60 degrees, a gear tap at each two-second mark.
void touchesOf(long frame, const Controls& c, zep::FrameInput& input) {
  input.touches.clear();
  const bool first = frame == 0;
  input.touches.push_back(
      {0, c.gas, {0, 0}, first ? zep::TouchPhase::Began : zep::TouchPhase::Stationary});
  const float swing = 60.0f * std::sin(static_cast<float>(frame) * 0.02f);
  const float r = (90.0f + swing) * 0.017453292f;
  input.touches.push_back({1,
                           c.wheel + 150.0f * glm::vec2(std::cos(r), std::sin(r)),
                           {0, 0},
                           first ? zep::TouchPhase::Began : zep::TouchPhase::Moved});
  const long phase = frame % 120;
  const glm::vec2 gear = (frame / 120) % 2 == 0 ? c.gearUp : c.gearDown;
  if (phase == 60) input.touches.push_back({2, gear, {0, 0}, zep::TouchPhase::Began});
  if (phase == 61) input.touches.push_back({2, gear, {0, 0}, zep::TouchPhase::Ended});
}

void BM_FrameOfDriveTest(benchmark::State& state) {
  zep::AppConfig config;
  config.inMemoryPrefs = true;
  zep::App app(config);
  zep::registerContentScenes(app, ZEPHOLT_CONTENT_DIR);
  zep::FrameInput input;
  input.deltaTime = 1.0f / 60.0f;
  input.touches.reserve(8);
  Controls c = load(app, input);
  long frame = 0;
  for (; frame < 60; ++frame) {
    touchesOf(frame, c, input);
    app.frame(input);
  }
  for (auto _ : state) {
    touchesOf(frame, c, input);
    app.frame(input);
    if (++frame % 1200 == 0) {
      state.PauseTiming();
      input.touches.clear();
      c = load(app, input);
      frame = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_FrameOfDriveTest)->Unit(benchmark::kMicrosecond);

}  // namespace
