// How the physics step grows with the cargo: the level-like world of level_world.h with 3,
// 15, 60 and 240 loads on the trailer, ours and plain Bullet side by side (three runs each,
// medians of the CPU time per step), with the loads still on the bed counted for both. The
// program fails (exit status 1) when our world loses a load or the trucks end more than 2 %
// apart. Plain Bullet may drop a few of the small boxes of the larger counts off the back
// of its trailer: those are counted and printed, not failed on, as a load lying on the road
// goes to sleep and only makes plain Bullet's step cheaper.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/checked_main.h"
#include "bench/level_world.h"

namespace {

using bench::g_failure;

void BM_PhysicsScaling(benchmark::State& state) {
  const int loads = static_cast<int>(state.range(0));
  bench::Comparison c;
  for (auto _ : state) c = bench::compare(loads, 3);
  state.counters["ours_us_per_step_cpu"] = c.oursPerStep * 1e6;
  state.counters["plain_us_per_step_cpu"] = c.plainPerStep * 1e6;
  state.counters["ratio"] = c.ratio;
  state.counters["ours_on_bed"] = c.oursOnBed;
  state.counters["plain_on_bed"] = c.plainOnBed;
  std::printf(
      "%4d loads: ours %7.1f us, plain Bullet %7.1f us per step, ratio %.2f, on the bed "
      "%d / %d\n",
      loads, c.oursPerStep * 1e6, c.plainPerStep * 1e6, c.ratio, c.oursOnBed, c.plainOnBed);
  if (c.plainOnBed < loads)
    std::printf("      plain Bullet dropped %d of its loads\n", loads - c.plainOnBed);
  if (c.oursOnBed < loads || !bench::sameDistance(c.oursDistance, c.plainDistance)) {
    g_failure += std::to_string(loads) + " loads: " + c.failure;
    state.SkipWithError(c.failure.c_str());
  }
}
BENCHMARK(BM_PhysicsScaling)
    ->Arg(3)
    ->Arg(15)
    ->Arg(60)
    ->Arg(240)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  return bench::runCheckedBenchmarks(argc, argv, "the two worlds did not end alike");
}
