// One frame of a scene with 1,000 behaviours (update, fixed update and late update on each,
// a repeating timer on every tenth), on the headless App.
#include <benchmark/benchmark.h>

#include "engine/app/app.h"

namespace {

class Worker : public zep::Behaviour {
  ZEP_COMPONENT(Worker)
 public:
  float t = 0;
  void start() override {
    if (id % 10 == 0)
      invokeRepeating(
          "tick", [this] { t += 1; }, 0.5f, 0.5f);
  }
  void fixedUpdate() override { t += 0.02f; }
  void update() override {
    transform().setLocalPosition(transform().localPosition() + glm::vec3(0, 0.001f, 0));
  }
  void lateUpdate() override { t *= 0.999f; }
  int id = 0;
};
ZEP_REGISTER(Worker, "BenchWorker") {}

void BM_FrameOf1000Behaviours(benchmark::State& state) {
  zep::AppConfig config;
  config.inMemoryPrefs = true;
  zep::App app(config);
  zep::SceneObject& root = app.createObject("Root");
  for (int i = 0; i < 1000; ++i) {
    auto& o = app.createObject("W" + std::to_string(i), &root);
    o.addComponent<Worker>().id = i;
  }
  zep::FrameInput input;
  input.deltaTime = 1.0f / 60.0f;
  for (int i = 0; i < 10; ++i) app.frame(input);
  for (auto _ : state) app.frame(input);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameOf1000Behaviours)->Unit(benchmark::kMicrosecond);

}  // namespace
