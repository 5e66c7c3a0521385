// Preference store costs: the level map's per-frame refresh (41 level keys read 60 times
// a second, about 1,700 reads) against a file-backed store, and one durable write.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"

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

void BM_PrefsLevelMapReads(benchmark::State& state) {
  TempStore store;
  const std::vector<Key> keys = levelMapKeys();
  // A part-played map: some levels unlocked and starred, the rest absent (the fallback path).
  for (int n = 2; n <= 9; ++n) store->setString("level" + std::to_string(n), "unlocked");
  for (int n = 1; n <= 8; ++n)
    store->setString("level" + std::to_string(n) + "star", std::to_string(n % 3 + 1));
  store->setInt("carpmak", 3);

  constexpr int kReads = 1700;
  for (auto _ : state) {
    size_t i = 0;
    for (int r = 0; r < kReads; ++r) {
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
  state.SetItemsProcessed(state.iterations() * kReads);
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

}  // namespace
