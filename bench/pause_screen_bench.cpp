// One frame of a level's pause screen drawn open (the level map's frame is measured in
// level_bench).
#include <benchmark/benchmark.h>

#include "engine/app/app.h"
#include "engine/ui/ui_image.h"
#include "game/levelflow/pausemenu.h"

namespace {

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
