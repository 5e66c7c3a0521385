// Advert costs on the main thread: the frames of a game whose advert folder stalls (a
// worker that takes a second per advert, as a slow or sleeping disk does) while the game
// asks for an interstitial every second. "longest_ms" is the slowest frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/ads/ad_request.h"
#include "engine/ads/ads.h"
#include "engine/ads/house_ad_network.h"
#include "engine/app/app.h"

namespace {

void BM_AdsFramesWhileTheAdvertFolderStalls(benchmark::State& state) {
  zep::AppConfig config;
  config.inMemoryPrefs = true;
  zep::App app(config);
  auto network = std::make_unique<zep::HouseAdNetwork>(
      app, ZEPHOLT_CONTENT_DIR, [](const std::string& dir, const zep::HouseAdWorker::Job& j) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        return zep::makeHouseCreative(dir, j.kind, j.turn, j.background);
      });
  zep::HouseAdNetwork& house = *network;
  house.settings().latencySeconds = 0.1f;
  house.settings().waitForDueLoads = state.range(0) != 0;
  app.system<zep::Ads>().setNetwork(std::move(network));
  app.registerScene("s", [](zep::App&) {});
  app.loadSceneNow("s");
  zep::FrameInput in;
  in.deltaTime = 1.0f / 60.0f;
  auto ad = house.createInterstitial("unit-i");
  double longest = 0;
  int frame = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (frame++ % 60 == 0) ad->loadAd(zep::AdRequestBuilder().build());
    app.frame(in);
    longest = std::max(
        longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
    // The game's frame budget: the stalled worker gets its real time to fall behind in.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  state.counters["longest_ms"] = longest;
  state.counters["loads_waiting"] = static_cast<double>(house.loadsInFlight());
}
// Arg 0: as the window plays (never waits); 1: as a fixed-frame-time run (waits, the old way).
BENCHMARK(BM_AdsFramesWhileTheAdvertFolderStalls)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->Arg(0)
    ->Arg(1);

}  // namespace
