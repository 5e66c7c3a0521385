// The renderer's cost under Mesa's software renderer (Xvfb on a machine without a GPU),
// at 1280x720, on the level map and on level_6 (three identical loads on a straight road).
//
// - BM_Passes: both screens open at once and drawn in alternated rounds, each frame split
//   pass by pass (pass_clock.h: backdrop, gather, shadow, world, sky, screen) with the
//   swap to the window and the game's own frame beside; medians over the rounds. Rounds
//   of untimed frames alternate with them for the whole frame's cost without the waits.
// - BM_*FrameDrawn / Headless: one screen's frame, played and drawn (no swap), beside the
//   same frame played without drawing.
// - BM_StartupSplit: window and GL, renderer (its shaders), App, scene, first frame, first
//   picture, each phase timed; medians over fresh starts.
// - BM_StartupToFirstLevelMapFrame: all of it as one figure.
//
// Process CPU time counts the software renderer's own threads. Needs an X display;
// without one it says so. Start-up depends on Mesa's shader cache: run it twice (or with
// MESA_SHADER_CACHE_DISABLE=true for a cold one) when comparing.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "backends/window/sdl_window.h"
#include "engine/app/app.h"
#include "engine/render/gl/frame_renderer.h"
#include "engine/scene_io/scene_loader.h"

namespace {

constexpr int kW = 1280, kH = 720;

double processMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double realMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) * 0.5;
}

bool haveDisplay(benchmark::State& state) {
  if (std::getenv("DISPLAY")) return true;
  state.SkipWithError("needs an X display (run under Xvfb)");
  return false;
}

std::unique_ptr<zep::sdl::Window> openWindow(bool shown) {
  return std::make_unique<zep::sdl::Window>(zep::sdl::WindowSettings{kW, kH, false, false, !shown});
}

// One screen of the game: its App and, when drawn, its renderer on the current context.
struct Scene {
  std::unique_ptr<zep::App> app;
  std::unique_ptr<zep::gl::FrameRenderer> renderer;
  zep::FrameInput input;

  bool open(benchmark::State& state, const char* scene, bool draw) {
    if (draw) renderer = std::make_unique<zep::gl::FrameRenderer>();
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
    renderer.reset();  // GL objects go while the context lives
    app.reset();
  }
};

void frameOf(benchmark::State& state, const char* scene, bool draw) {
  std::unique_ptr<zep::sdl::Window> window;
  if (draw) {
    if (!haveDisplay(state)) return;
    window = openWindow(false);
  }
  Scene s;
  if (!s.open(state, scene, draw)) return;
  for (int i = 0; i < 60; ++i) s.frame();
  for (auto _ : state) s.frame();
}

void BM_LevelMapFrameDrawn(benchmark::State& state) { frameOf(state, "main_menu", true); }
void BM_LevelMapFrameHeadless(benchmark::State& state) { frameOf(state, "main_menu", false); }
void BM_Level6FrameDrawn(benchmark::State& state) { frameOf(state, "level_6", true); }
void BM_Level6FrameHeadless(benchmark::State& state) { frameOf(state, "level_6", false); }
BENCHMARK(BM_LevelMapFrameDrawn)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_LevelMapFrameHeadless)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Level6FrameDrawn)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Level6FrameHeadless)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The figures of one screen over the rounds: each round's median frame.
struct Split {
  const char* name;
  Scene scene;
  std::array<std::vector<double>, zep::gl::kPassCount> pass;
  std::array<int, zep::gl::kPassCount> draws{};
  std::vector<double> game, swap, timed, whole;
};

void BM_Passes(benchmark::State& state) {
  if (!haveDisplay(state)) return;
  // Shown, so that the swap copies the picture to the screen as the game's does.
  const auto window = openWindow(true);
  glViewport(0, 0, kW, kH);
  std::array<Split, 2> screens{Split{"level_6", {}, {}, {}, {}, {}, {}, {}},
                               Split{"level_map", {}, {}, {}, {}, {}, {}, {}}};
  if (!screens[0].scene.open(state, "level_6", true) ||
      !screens[1].scene.open(state, "main_menu", true))
    return;
  for (Split& s : screens)
    for (int i = 0; i < 60; ++i) s.scene.frame();
  constexpr int kFrames = 15;
  std::vector<double> frame(kFrames);
  std::array<std::vector<double>, zep::gl::kPassCount> passFrame;
  std::vector<double> gameFrame(kFrames), swapFrame(kFrames), timedFrame(kFrames);
  for (auto _ : state) {
    for (Split& s : screens) {
      zep::App& app = *s.scene.app;
      zep::gl::FrameRenderer& r = *s.scene.renderer;
      // Untimed: the whole frame, played, drawn, finished and swapped.
      for (int i = 0; i < kFrames; ++i) {
        const double t0 = processMs();
        app.frame(s.scene.input);
        if (r.draw(app, kW, kH)) window->swap();  // as the game's window does
        glFinish();
        frame[static_cast<size_t>(i)] = processMs() - t0;
      }
      s.whole.push_back(median(frame));
      // Timed pass by pass.
      r.timePasses(true);
      for (auto& p : passFrame) p.clear();
      for (int i = 0; i < kFrames; ++i) {
        const auto k = static_cast<size_t>(i);
        const double t0 = processMs();
        app.frame(s.scene.input);
        const double t1 = processMs();
        const bool drawn = r.draw(app, kW, kH);
        const double t2 = processMs();
        if (drawn) window->swap();
        glFinish();
        const double t3 = processMs();
        gameFrame[k] = t1 - t0;
        swapFrame[k] = t3 - t2;
        timedFrame[k] = t3 - t0;
        for (size_t p = 0; p < zep::gl::kPassCount; ++p)
          passFrame[p].push_back(r.passTimes().ms[p]);
        s.draws = r.passTimes().draws;
      }
      r.timePasses(false);
      for (size_t p = 0; p < zep::gl::kPassCount; ++p) s.pass[p].push_back(median(passFrame[p]));
      s.game.push_back(median(gameFrame));
      s.swap.push_back(median(swapFrame));
      s.timed.push_back(median(timedFrame));
    }
  }
  std::printf("\nmedians of %zu alternated rounds of %d frames, process CPU ms (draw calls)\n",
              screens[0].whole.size(), kFrames);
  std::printf("%-10s %7s %7s", "screen", "frame", "timed");
  for (size_t p = 0; p < zep::gl::kPassCount; ++p)
    std::printf(" %13s", zep::gl::passName(static_cast<zep::gl::Pass>(p)));
  std::printf(" %7s %7s\n", "swap", "game");
  for (Split& s : screens) {
    std::printf("%-10s %7.2f %7.2f", s.name, median(s.whole), median(s.timed));
    for (size_t p = 0; p < zep::gl::kPassCount; ++p)
      std::printf(" %7.2f (%3d)", median(s.pass[p]), s.draws[p]);
    std::printf(" %7.2f %7.2f\n", median(s.swap), median(s.game));
    const std::string prefix = s.name;
    state.counters[prefix + "_frame"] = median(s.whole);
    for (size_t p = 0; p < zep::gl::kPassCount; ++p)
      state.counters[prefix + "_" + zep::gl::passName(static_cast<zep::gl::Pass>(p))] =
          median(s.pass[p]);
    state.counters[prefix + "_swap"] = median(s.swap);
  }
}
BENCHMARK(BM_Passes)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

// Start-up, phase by phase, real time: what a player waits for.
void BM_StartupSplit(benchmark::State& state) {
  if (!haveDisplay(state)) return;
  const char* const kPhases[] = {"window+GL",        "renderer",   "app+content", "scene",
                                 "first game frame", "first draw", "swap"};
  constexpr size_t kN = std::size(kPhases);
  std::array<std::vector<double>, kN> ms;
  std::vector<double> total;
  for (auto _ : state) {
    std::array<double, kN + 1> t{};
    t[0] = realMs();
    auto window = openWindow(true);
    t[1] = realMs();
    Scene s;
    s.renderer = std::make_unique<zep::gl::FrameRenderer>();
    glFinish();
    t[2] = realMs();
    zep::AppConfig config;
    config.inMemoryPrefs = true;
    s.app = std::make_unique<zep::App>(config);
    zep::registerContentScenes(*s.app, ZEPHOLT_CONTENT_DIR);
    t[3] = realMs();
    if (!s.app->loadSceneNow("main_menu")) {
      state.SkipWithError(s.app->lastSceneError().c_str());
      return;
    }
    t[4] = realMs();
    s.input.screenWidth = kW;
    s.input.screenHeight = kH;
    s.app->frame(s.input);
    t[5] = realMs();
    s.renderer->draw(*s.app, kW, kH);
    glFinish();
    t[6] = realMs();
    window->swap();
    glFinish();
    t[7] = realMs();
    for (size_t i = 0; i < kN; ++i) ms[i].push_back(t[i + 1] - t[i]);
    total.push_back(t[kN] - t[0]);
    s.renderer.reset();
  }
  std::printf("\nstart-up to the level map's first picture, medians of %zu, real ms\n",
              total.size());
  for (size_t i = 0; i < kN; ++i) {
    std::printf("  %-17s %7.1f\n", kPhases[i], median(ms[i]));
    state.counters[kPhases[i]] = median(ms[i]);
  }
  std::printf("  %-17s %7.1f\n", "total", median(total));
}
BENCHMARK(BM_StartupSplit)->Unit(benchmark::kMillisecond)->Iterations(7)->UseRealTime();

// Window, GL, App, scene and the first picture on the screen.
void BM_StartupToFirstLevelMapFrame(benchmark::State& state) {
  if (!haveDisplay(state)) return;
  for (auto _ : state) {
    const auto window = openWindow(false);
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
