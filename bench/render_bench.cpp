// The renderer's cost: one frame of the level map and of level_4 at 1280x720 played and
// drawn in a hidden window (Mesa's software renderer under Xvfb on a machine without a
// GPU), beside the same frame played without drawing, so the difference is the renderer's
// share; and start-up to the first drawn frame of the level map. Process CPU time counts
// the software renderer's own threads. Needs an X display; without one it says so.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>

#include "backends/window/sdl_window.h"
#include "engine/app/app.h"
#include "engine/render/gl/frame_renderer.h"
#include "engine/scene_io/scene_loader.h"

namespace {

constexpr int kW = 1280, kH = 720;

struct Scene {
  std::unique_ptr<zep::sdl::Window> window;
  std::unique_ptr<zep::App> app;
  std::unique_ptr<zep::gl::FrameRenderer> renderer;
  zep::FrameInput input;

  bool open(benchmark::State& state, const char* scene, bool draw) {
    if (draw) {
      if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs an X display (run under Xvfb)");
        return false;
      }
      window =
          std::make_unique<zep::sdl::Window>(zep::sdl::WindowSettings{kW, kH, false, false, true});
      renderer = std::make_unique<zep::gl::FrameRenderer>();
    }
    zep::AppConfig config;
    config.inMemoryPrefs = true;
    app = std::make_unique<zep::App>(config);
    zep::registerContentScenes(*app, ZEPHOLT_CONTENT_DIR);
    if (!app->loadSceneNow(scene)) {
      state.SkipWithError(app->lastSceneError().c_str());
      return false;
    }
    input.screenWidth = kW;
    input.screenHeight = kH;
    return true;
  }
  void frame() {
    app->frame(input);
    if (renderer) {
      renderer->draw(*app, kW, kH);
      glFinish();
    }
  }
  ~Scene() {
    renderer.reset();
    app.reset();
    window.reset();
  }
};

void frameOf(benchmark::State& state, const char* scene, bool draw) {
  Scene s;
  if (!s.open(state, scene, draw)) return;
  for (int i = 0; i < 60; ++i) s.frame();
  for (auto _ : state) s.frame();
}

void BM_LevelMapFrameDrawn(benchmark::State& state) { frameOf(state, "main_menu", true); }
void BM_LevelMapFrameHeadless(benchmark::State& state) { frameOf(state, "main_menu", false); }
void BM_Level4FrameDrawn(benchmark::State& state) { frameOf(state, "level_4", true); }
void BM_Level4FrameHeadless(benchmark::State& state) { frameOf(state, "level_4", false); }
BENCHMARK(BM_LevelMapFrameDrawn)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_LevelMapFrameHeadless)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Level4FrameDrawn)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Level4FrameHeadless)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Window, GL, App, scene and the first picture on the screen.
void BM_StartupToFirstLevelMapFrame(benchmark::State& state) {
  for (auto _ : state) {
    Scene s;
    if (!s.open(state, "main_menu", true)) return;
    s.frame();
  }
}
BENCHMARK(BM_StartupToFirstLevelMapFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

}  // namespace
