// The level flow's scenes: one frame of the level map (21 buttons and the progress view
// each reading every level record from the preference store, as the game does every
// frame), and loading a level scene from its file (what a replay or the loading scene
// costs), for each shipped level.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/app/app.h"
#include "engine/scene_io/scene_loader.h"

namespace {

zep::FrameInput screen() {
  zep::FrameInput input;
  input.deltaTime = 1.0f / 60.0f;
  input.screenWidth = 1280;
  input.screenHeight = 720;
  return input;
}

void BM_FrameOfLevelMap(benchmark::State& state) {
  zep::AppConfig config;
  config.inMemoryPrefs = true;
  zep::App app(config);
  zep::registerContentScenes(app, ZEPHOLT_CONTENT_DIR);
  app.prefs().setString("level1star", "3");
  app.prefs().setString("level2", "unlocked");
  app.loadSceneNow("main_menu");
  const zep::FrameInput input = screen();
  for (int i = 0; i < 60; ++i) app.frame(input);
  for (auto _ : state) app.frame(input);
}
BENCHMARK(BM_FrameOfLevelMap)->Unit(benchmark::kMicrosecond);

void BM_LoadLevelScene(benchmark::State& state) {
  zep::AppConfig config;
  config.inMemoryPrefs = true;
  zep::App app(config);
  zep::registerContentScenes(app, ZEPHOLT_CONTENT_DIR);
  const std::string name = "level_" + std::to_string(state.range(0));
  for (auto _ : state) {
    if (!app.loadSceneNow(name)) state.SkipWithError(app.lastSceneError().c_str());
  }
}
BENCHMARK(BM_LoadLevelScene)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

}  // namespace
