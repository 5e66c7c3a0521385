// Physics step of the level-like worlds of level_world.h, the straight road and the circle
// (turning, braking, bumps), each three times side by side: through our layer with loads
// riding their bed, through our layer with every load solved, and on plain Bullet. Each run
// builds the three worlds, drives them up to speed, then times 1,500 steps of each in turns
// of 50 (CPU time of this thread), each world going first in turn. The counters are medians
// over the runs: microseconds per step and the ratio to plain Bullet's, with the loads
// still on the bed, the distance driven and how far the loads moved on the bed. The long
// circle drives 600 s and counts the loads aboard at the end. The program fails (exit
// status 1) when a load is lost with riding and not without it or the other way round, when
// a riding load ends more than 5 cm from the solved one's place (beyond how far the solver
// itself moved it), when a load leaves a bed on the straight, or the trucks end more than
// 2 % apart.
//
// The "Alone" benchmarks step one world only, for instruction counts:
//   valgrind --tool=callgrind --toggle-collect='*timedSteps*' bench/physics_bench
//       --benchmark_filter='Alone/Turning / Ours'   (Ours, Solved or Plain; Straight or Turning)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/checked_main.h"
#include "bench/level_world.h"

namespace {

using bench::Course;
using bench::g_failure;

const char* nameOf(Course c) { return c == Course::Straight ? "straight" : "circle"; }

void report(benchmark::State& state, const bench::Comparison& c, const char* what) {
  const bench::Side* sides[3] = {&c.ours, &c.solved, &c.plain};
  const char* names[3] = {"ours", "solved", "plain"};
  for (int i = 0; i < 3; ++i) {
    state.counters[std::string(names[i]) + "_us_per_step_cpu"] = sides[i]->perStep * 1e6;
    state.counters[std::string(names[i]) + "_on_bed"] = sides[i]->onBed;
  }
  state.counters["ratio"] = c.ours.ratio;
  state.counters["solved_ratio"] = c.solved.ratio;
  state.counters["riding_percent"] = c.ours.riding;
  std::printf(
      "%s, %d loads: ours %.1f us (%.2f of plain), every load solved %.1f us (%.2f), plain "
      "Bullet %.1f us per step; on the bed %d / %d / %d; %.1f / %.1f / %.1f m driven; loads "
      "riding %.1f %% of the time; a load moved on the bed at most %.3f m riding, %.3f m "
      "solved, and rode at most %.3f m from the solved place beyond that\n",
      what, bench::kLevelLoads, c.ours.perStep * 1e6, c.ours.ratio, c.solved.perStep * 1e6,
      c.solved.ratio, c.plain.perStep * 1e6, c.ours.onBed, c.solved.onBed, c.plain.onBed,
      c.ours.distance, c.solved.distance, c.plain.distance, c.ours.riding, c.ours.moved,
      c.solved.moved, c.apart);
  if (!c.failure.empty()) {
    g_failure += std::string(what) + ": " + c.failure;
    state.SkipWithError(c.failure.c_str());
  }
}

void BM_SideBySide(benchmark::State& state, Course course) {
  bench::Comparison c;
  for (auto _ : state) c = bench::compare(bench::kLevelLoads, 7, course);
  report(state, c, nameOf(course));
}
BENCHMARK_CAPTURE(BM_SideBySide, Straight, Course::Straight)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_SideBySide, Turning, Course::Turning)->Unit(benchmark::kSecond)->Iterations(1);

// Ten minutes on the circle: where loads creep, they fall off by the end.
void BM_LongCircle(benchmark::State& state) {
  bench::Comparison c;
  for (auto _ : state) c = bench::compare(bench::kLevelLoads, 1, Course::Turning, 30000);
  report(state, c, "circle, 600 s");
}
BENCHMARK(BM_LongCircle)->Unit(benchmark::kSecond)->Iterations(1);

// On the straight every world keeps every load; on the circle the loads are only counted.
template <class Level>
void alone(benchmark::State& state, Level& level, const char* name, Course course) {
  if (!bench::runAlone(level, bench::kLevelLoads, name) && course == Course::Straight) {
    g_failure += std::string(name) + " lost loads; ";
    state.SkipWithError("loads left the bed");
  }
}
void BM_Alone(benchmark::State& state, Course course, int mode) {
  const std::string name = std::string(nameOf(course)) + ", " +
                           (mode == 0   ? "ours"
                            : mode == 1 ? "every load solved"
                                        : "plain Bullet");
  for (auto _ : state) {
    if (mode < 2) {
      bench::OurLevel level(bench::kLevelLoads, mode == 0, course);
      alone(state, level, name.c_str(), course);
    } else {
      bench::PlainLevel level(bench::kLevelLoads, course);
      alone(state, level, name.c_str(), course);
    }
  }
}
BENCHMARK_CAPTURE(BM_Alone, Straight / Ours, Course::Straight, 0)->Iterations(1);
BENCHMARK_CAPTURE(BM_Alone, Straight / Solved, Course::Straight, 1)->Iterations(1);
BENCHMARK_CAPTURE(BM_Alone, Straight / Plain, Course::Straight, 2)->Iterations(1);
BENCHMARK_CAPTURE(BM_Alone, Turning / Ours, Course::Turning, 0)->Iterations(1);
BENCHMARK_CAPTURE(BM_Alone, Turning / Solved, Course::Turning, 1)->Iterations(1);
BENCHMARK_CAPTURE(BM_Alone, Turning / Plain, Course::Turning, 2)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  return bench::runCheckedBenchmarks(argc, argv, "the worlds did not end alike");
}
