// Frames of a menu with the promotion overlay up (picture laid out, close button drawn) and
// the promotion screen waiting on its probe, while the feed and the probe hang on a server
// on loopback that never answers. max_us is the longest single frame seen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/app/app.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/ads/debe.h"
#include "game/ads/ortala.h"
#include "tests/support/loopback_server.h"

namespace {

void BM_MenuFrameWithPromotionPending(benchmark::State& state) {
  zep::test::SilentServer silent;
  zep::AppConfig config;
  config.inMemoryPrefs = true;
  zep::App app(config);
  auto& web = app.device().webSettings();
  web.promotionServer = silent.url("");
  web.probeAddress = silent.url("/");
  game::ads::debe::goster = 1;
  auto& menu = app.createObject("Elemanlar");
  auto& overlay = app.createObject("Debe");
  overlay.addComponent<zep::UiImage>();
  auto& promo = overlay.addComponent<game::ads::debe>();
  promo.elemanlar = &menu;
  auto& screen = app.createObject("Screen").addComponent<game::ads::ortala>();
  for (auto* field : {&screen.resim, &screen.indir, &screen.kapat}) {
    auto& o = app.createObject("Element");
    o.addComponent<zep::UiImage>();
    o.setActive(false);
    *field = &o;
  }
  screen.baslik = &app.createObject("Baslik").addComponent<zep::UiText>();
  screen.loading = &app.createObject("Loading").addComponent<zep::UiText>();
  zep::FrameInput input;
  input.deltaTime = 1.0f / 60.0f;
  for (int i = 0; i < 60; ++i) app.frame(input);
  promo.cizbutton = 1;  // the close button as when the picture has come
  std::chrono::steady_clock::duration longest{};
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    app.frame(input);
    longest = std::max(longest, std::chrono::steady_clock::now() - t0);
  }
  state.counters["max_us"] = std::chrono::duration<double, std::micro>(longest).count();
}
BENCHMARK(BM_MenuFrameWithPromotionPending)->Unit(benchmark::kMicrosecond);

}  // namespace
