// Physics step of the level-like world of level_world.h, through our layer and on plain
// Bullet. Each run builds both worlds, drives them up to speed, then times 1,500 steps of
// each in turns of 50 (CPU time of this thread). The counters are medians over the runs:
// microseconds per step of each and the ratio ours / plain, with the loads still on the bed
// and the distance driven of both. The program fails (exit status 1) when the two worlds
// do not end alike: a load off either bed, or the trucks more than 2 % apart.
//
// The two "Alone" benchmarks step one world only, for instruction counts:
//   valgrind --tool=callgrind --toggle-collect='*timedSteps*' bench/physics_bench
//       --benchmark_filter=OursAlone   (or PlainAlone)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/checked_main.h"
#include "bench/level_world.h"

namespace {

using bench::g_failure;

void BM_LevelStepSideBySide(benchmark::State& state) {
  bench::Comparison c;
  for (auto _ : state) c = bench::compare(bench::kLevelLoads, 7);
  state.counters["ours_us_per_step_cpu"] = c.oursPerStep * 1e6;
  state.counters["plain_us_per_step_cpu"] = c.plainPerStep * 1e6;
  state.counters["ratio"] = c.ratio;
  state.counters["ours_on_bed"] = c.oursOnBed;
  state.counters["plain_on_bed"] = c.plainOnBed;
  state.counters["ours_m"] = c.oursDistance;
  state.counters["plain_m"] = c.plainDistance;
  std::printf("side by side, %d loads: ours %.1f us, plain Bullet %.1f us per step, ratio %.2f\n",
              bench::kLevelLoads, c.oursPerStep * 1e6, c.plainPerStep * 1e6, c.ratio);
  if (!c.failure.empty()) {
    g_failure += c.failure;
    state.SkipWithError(c.failure.c_str());
  }
}
BENCHMARK(BM_LevelStepSideBySide)->Unit(benchmark::kSecond)->Iterations(1);

template <class Level>
void alone(benchmark::State& state, const char* name) {
  for (auto _ : state)
    if (!bench::runAlone<Level>(bench::kLevelLoads, name)) {
      g_failure += std::string(name) + " lost loads; ";
      state.SkipWithError("loads left the bed");
    }
}
void BM_LevelStepOursAlone(benchmark::State& state) { alone<bench::OurLevel>(state, "ours"); }
void BM_LevelStepPlainAlone(benchmark::State& state) {
  alone<bench::PlainLevel>(state, "plain Bullet");
}
BENCHMARK(BM_LevelStepOursAlone)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LevelStepPlainAlone)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  return bench::runCheckedBenchmarks(argc, argv, "the two worlds did not end alike");
}
