// Building one body from many box colliders, laid out in a grid: N colliders on the body's
// own object (OneObject), or one on each of N child objects (Children). Times the frame that
// builds the body and the step after it (CPU time of this thread), for N = 2,000 to 16,000.
// Building is meant to grow linearly: the time per collider is printed for each N.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "engine/app/app.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigid_body.h"

namespace {

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void build(benchmark::State& state, bool oneObject) {
  const int n = static_cast<int>(state.range(0));
  double seconds = 0;
  for (auto _ : state) {
    zep::AppConfig config;
    config.inMemoryPrefs = true;
    zep::App app(config);
    zep::FrameInput input;
    input.deltaTime = zep::PhysicsWorld::kStep;
    app.frame(input);
    auto& root = app.createObject("Pile");
    root.transform().setLocalPosition({0, 50, 0});
    for (int i = 0; i < n; ++i) {
      const glm::vec3 at(static_cast<float>(i % 40), static_cast<float>(i / 1600),
                         static_cast<float>(i / 40 % 40));
      zep::SceneObject& holder = oneObject ? root : app.createObject("Box", &root);
      auto& box = holder.addComponent<zep::BoxCollider>();
      box.size = {0.9f, 0.9f, 0.9f};
      if (oneObject)
        box.center = at;
      else
        holder.transform().setLocalPosition(at);
    }
    root.addComponent<zep::RigidBody>().mass = 100;
    const double t0 = cpuSeconds();
    app.frame(input);
    app.frame(input);
    seconds = cpuSeconds() - t0;
  }
  state.counters["s"] = seconds;
  state.counters["us_per_collider"] = seconds * 1e6 / n;
  std::printf("%d box colliders %s: %.3f s to build and step the body (%.1f us each)\n", n,
              oneObject ? "on one object" : "on child objects", seconds, seconds * 1e6 / n);
}

void BM_ColliderBuild_OneObject(benchmark::State& state) { build(state, true); }
void BM_ColliderBuild_Children(benchmark::State& state) { build(state, false); }
BENCHMARK(BM_ColliderBuild_OneObject)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)->Iterations(1);
BENCHMARK(BM_ColliderBuild_Children)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)->Iterations(1);

}  // namespace
