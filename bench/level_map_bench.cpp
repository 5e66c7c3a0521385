// One frame of the level map as shipped ("main_menu": 21 level buttons, each rebuilding
// its look from the 41 saved records every frame, the page switch and the banner), and one
// frame of a level's pause screen drawn open.
#include <benchmark/benchmark.h>

#include "engine/core/app.h"
#include "engine/scene_io/scene_loader.h"
#include "engine/ui/ui_image.h"
#include "game/levelflow/pausemenu.h"

namespace {

void BM_FrameOfLevelMap(benchmark::State& state) {
  zep::AppConfig config;
  config.inMemoryPrefs = true;
  zep::App app(config);
  zep::registerContentScenes(app, ZEPHOLT_CONTENT_DIR);
  for (int n = 2; n <= 8; ++n) app.prefs().setString("level" + std::to_string(n), "unlocked");
  for (int n = 1; n <= 7; ++n) app.prefs().setString("level" + std::to_string(n) + "star", "2");
  app.loadSceneNow("main_menu");
  zep::FrameInput input;
  input.deltaTime = 1.0f / 60.0f;
  for (int i = 0; i < 60; ++i) app.frame(input);
  for (auto _ : state) app.frame(input);
}
BENCHMARK(BM_FrameOfLevelMap)->Unit(benchmark::kMicrosecond);

void BM_FrameOfOpenPauseScreen(benchmark::State& state) {
  zep::AppConfig config;
  config.inMemoryPrefs = true;
  zep::App app(config);
  auto& button = app.createObject("Pause");
  button.addComponent<zep::UiImage>().setPixelInset({1180, 620, 80, 80});
  auto& menu = app.createObject("PauseMenu").addComponent<game::levelflow::pausemenu>();
  menu.pauseButton = button.getComponent<zep::UiImage>();
  menu.pausemi = true;
  zep::FrameInput input;
  input.deltaTime = 1.0f / 60.0f;
  for (int i = 0; i < 60; ++i) app.frame(input);
  for (auto _ : state) app.frame(input);
}
BENCHMARK(BM_FrameOfOpenPauseScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
