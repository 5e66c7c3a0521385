// Preference store costs: the reads of one level-map frame against a file-backed store, and
// one durable write. How many reads a frame makes is counted, not assumed: the real
// main_menu scene is played on a part-played map and the store's reads are counted over
// 60 frames; the benchmark then makes that many reads of the map's level keys. And the
// frames of a game whose file another process holds locked.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene_io/scene_loader.h"
#include "tests/support/other_process.h"

namespace {

namespace fs = std::filesystem;

// A file-backed store in a fresh temporary folder, removed afterwards.
class TempStore {
 public:
  TempStore() {
    std::string tmpl = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data())) dir_ = tmpl;
    store_ = zep::PrefStore::open((dir_ / "prefs.sqlite").string(), log_);
  }
  ~TempStore() {
    store_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const fs::path& dir() const { return dir_; }
  zep::PrefStore& operator*() { return *store_; }
  zep::PrefStore* operator->() { return store_.get(); }

 private:
  fs::path dir_;
  zep::Log log_;
  std::unique_ptr<zep::PrefStore> store_;
};

struct Key {
  std::string name;
  bool isInt;
};

// "level2".."level21" (locks), "level1star".."level21star" (stars) and "carpmak".
std::vector<Key> levelMapKeys() {
  std::vector<Key> keys;
  for (int n = 2; n <= 21; ++n) keys.push_back({"level" + std::to_string(n), false});
  for (int n = 1; n <= 21; ++n) keys.push_back({"level" + std::to_string(n) + "star", false});
  keys.push_back({"carpmak", true});
  return keys;
}

// A part-played map: some levels unlocked and starred, the rest absent (the fallback path).
void playPartOfTheMap(zep::PrefStore& store) {
  for (int n = 2; n <= 9; ++n) store.setString("level" + std::to_string(n), "unlocked");
  for (int n = 1; n <= 8; ++n)
    store.setString("level" + std::to_string(n) + "star", std::to_string(n % 3 + 1));
  store.setInt("carpmak", 3);
}

// Reads of the store per frame while the level map is on screen.
int levelMapReadsPerFrame() {
  zep::AppConfig config;
  config.inMemoryPrefs = true;
  zep::App app(config);
  zep::registerContentScenes(app, ZEPHOLT_CONTENT_DIR);
  playPartOfTheMap(app.prefs());
  if (!app.loadSceneNow("main_menu")) return -1;
  zep::FrameInput input;
  input.deltaTime = 1.0f / 60.0f;
  input.screenWidth = 1280;
  input.screenHeight = 720;
  for (int i = 0; i < 10; ++i) app.frame(input);
  constexpr int kFrames = 60;
  const std::uint64_t before = app.prefs().readCount();
  for (int i = 0; i < kFrames; ++i) app.frame(input);
  return static_cast<int>((app.prefs().readCount() - before) / kFrames);
}

void BM_PrefsLevelMapReads(benchmark::State& state) {
  const int reads = levelMapReadsPerFrame();
  if (reads < 0) {
    state.SkipWithError("main_menu did not load");
    return;
  }
  TempStore store;
  const std::vector<Key> keys = levelMapKeys();
  playPartOfTheMap(*store);
  for (auto _ : state) {
    size_t i = 0;
    for (int r = 0; r < reads; ++r) {
      const Key& key = keys[i];
      if (++i == keys.size()) i = 0;
      if (key.isInt) {
        benchmark::DoNotOptimize(store->getInt(key.name, 1));
      } else {
        std::string value = store->getString(key.name);
        benchmark::DoNotOptimize(value);
      }
    }
  }
  state.counters["reads_per_frame"] = reads;
  state.SetItemsProcessed(state.iterations() * reads);
}
BENCHMARK(BM_PrefsLevelMapReads);

void BM_PrefsSetString(benchmark::State& state) {
  TempStore store;
  const std::string key = "level5star";
  const std::string values[] = {"1", "2", "3"};
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store->setString(key, values[i]));
    i = (i + 1) % 3;
  }
}
BENCHMARK(BM_PrefsSetString)->Unit(benchmark::kMicrosecond);

// Frames of an App while another process holds the store's write lock: every 30th frame
// wins a level (a star record and a lock record). "longest_ms" is the slowest frame.
void BM_PrefsFramesWhileLockedElsewhere(benchmark::State& state) {
  TempStore seed;
  const std::string path = (seed.dir() / "locked.sqlite").string();
  {
    zep::Log log;
    zep::PrefStore::open(path, log)->setString("level2", "unlocked");
  }
  zep::test::LockHolder other(path);
  if (!other.held()) {
    state.SkipWithError("no lock");
    return;
  }
  zep::AppConfig config;
  config.prefsPath = path;
  zep::App app(config);
  app.registerScene("s", [](zep::App&) {});
  app.loadSceneNow("s");
  zep::FrameInput in;
  in.deltaTime = 1.0f / 60.0f;
  double longest = 0;
  int frame = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (++frame % 30 == 0) {
      app.prefs().setString("level5star", std::to_string(frame % 3 + 1));
      app.prefs().setString("level6", "unlocked");
    }
    app.frame(in);
    longest = std::max(
        longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
  }
  state.counters["longest_ms"] = longest;
  state.counters["waiting"] = static_cast<double>(app.prefs().waitingChanges());
  other.release();
}
BENCHMARK(BM_PrefsFramesWhileLockedElsewhere)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
