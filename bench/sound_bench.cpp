// The sound backend's frame on a level with every source playing — level 1 (the truck and
// a barrier) and level 17 (five loads and a barrier besides): the truck's engine, load
// layer, alarm and squeal, the barriers' motors, the loads' sources, plus a one-shot a
// frame, mixed by OpenAL's loopback device. The plain runs time SoundPlayer::update alone
// (what the frame pays on the game's thread); the "and_mix" runs add mixing one frame of
// samples, which a real device does on its own thread. Counters: the sources in the scene,
// the voices sounding at the end and the most at once (without mixing, no one-shot ever
// ends, so all eight one-shot voices stay taken).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/checked_main.h"
#include "engine/app/app.h"
#include "engine/audio/al/sound_output.h"
#include "engine/audio/al/sound_player.h"
#include "engine/audio/audio_source.h"
#include "engine/scene_io/scene_loader.h"

namespace {

constexpr int kRate = 44100;

struct HeardLevel {
  zep::App app{[] {
    zep::AppConfig c;
    c.inMemoryPrefs = true;
    return c;
  }()};
  zep::al::SoundOutput out = zep::al::SoundOutput::openLoopback(kRate);
  zep::al::SoundPlayer player{out, std::string(ZEPHOLT_CONTENT_DIR) + "/sounds"};
  std::vector<zep::AudioSource*> sources;

  explicit HeardLevel(const char* scene) {
    zep::registerContentScenes(app, ZEPHOLT_CONTENT_DIR);
    if (!app.loadSceneNow(scene)) bench::g_failure = std::string(scene) + " does not load";
    zep::FrameInput in;
    in.deltaTime = 1.0f / 60;
    in.screenWidth = 1280;
    in.screenHeight = 720;
    app.frame(in);  // the level's sounds are put on as it starts
    for (const auto& root : app.roots()) root->getComponentsInChildren(sources);
    for (auto* s : sources) {
      if (s->clip.empty()) s->clip = "thud";
      s->loop = true;
      s->play();
    }
  }
};

void SoundUpdate(benchmark::State& state, const char* scene, bool mix) {
  HeardLevel l(scene);
  if (!l.out.open()) {
    state.SkipWithError(l.out.why().c_str());
    return;
  }
  size_t n = 0;
  for (auto _ : state) {
    l.sources[n++ % l.sources.size()]->playOneShot("click", 0.5f);
    l.player.update(l.app);
    if (mix) benchmark::DoNotOptimize(l.out.render(kRate / 60));
  }
  state.counters["sources"] = static_cast<double>(l.sources.size());
  state.counters["voices"] = l.player.voicesSounding();
  state.counters["peakVoices"] = l.player.peakVoices();
  if (l.player.voicesSounding() < static_cast<int>(l.sources.size()))
    bench::g_failure = "not every source was sounding";
}

BENCHMARK_CAPTURE(SoundUpdate, level_1, "level_1", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SoundUpdate, level_1_and_mix, "level_1", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SoundUpdate, level_17, "level_17", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SoundUpdate, level_17_and_mix, "level_17", true)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::runCheckedBenchmarks(argc, argv, "the sound bench");
}
