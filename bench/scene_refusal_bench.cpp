// How long the scene loader takes to refuse hostile files: children nested 7,300 deep, a
// chain of 3,000 templates, and 31 templates of about 140 KB that each hold two copies of
// the one before (2^31 objects asked for). Each is refused before anything is built; the
// template files are read and parsed in the time, as a real load reads them.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/app.h"
#include "engine/scene_io/scene_error.h"
#include "engine/scene_io/scene_loader.h"
#include "engine/scene_io/scene_templates.h"

namespace {

zep::AppConfig quietConfig() {
  zep::AppConfig config;
  config.inMemoryPrefs = true;
  return config;
}

// Loads the scene text, which must be refused; false (and the benchmark fails) if it built.
bool refusedOnce(benchmark::State& state, zep::App& app, const std::string& scene) {
  try {
    zep::loadSceneText(app, scene, "hostile.json");
  } catch (const zep::SceneError& e) {
    benchmark::DoNotOptimize(e.what());
    return true;
  }
  state.SkipWithError("the scene was built");
  return false;
}

void refuse(benchmark::State& state, zep::App& app, const std::string& scene) {
  for (auto _ : state)
    if (!refusedOnce(state, app, scene)) return;
}

void BM_RefuseChildrenNested7300Deep(benchmark::State& state) {
  zep::App app(quietConfig());
  std::string s = R"({"objects": [)";
  for (int i = 0; i < 7300; ++i) s += R"({"name": "o", "children": [)";
  for (int i = 0; i < 7300; ++i) s += "]}";
  refuse(state, app, s + "]}");
}
BENCHMARK(BM_RefuseChildrenNested7300Deep)->Unit(benchmark::kMillisecond);

// A folder of template files, written once; each iteration is a fresh App that reads
// and parses them as a real load does.
class TemplateFolder {
 public:
  TemplateFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "refusal-XXXXXX").string();
    if (mkdtemp(tmpl.data())) dir_ = tmpl;
  }
  ~TemplateFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  void add(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / (name + ".json")) << text;
  }
  void refuse(benchmark::State& state, const std::string& scene) {
    for (auto _ : state) {
      zep::App app(quietConfig());
      app.system<zep::SceneTemplates>().setDirectory(dir_.string());
      if (!refusedOnce(state, app, scene)) return;
    }
  }

 private:
  std::filesystem::path dir_;
};

void BM_RefuseAChainOf3000Templates(benchmark::State& state) {
  TemplateFolder folder;
  for (int i = 0; i < 3000; ++i)
    folder.add("t" + std::to_string(i),
               R"({"name": "t", "children": [{"template": "t)" + std::to_string(i + 1) + R"("}]})");
  folder.add("t3000", R"({"name": "end"})");
  folder.refuse(state, R"({"objects": [{"template": "t0"}]})");
}
BENCHMARK(BM_RefuseAChainOf3000Templates)->Unit(benchmark::kMillisecond);

void BM_RefuseTheTemplateBomb(benchmark::State& state) {
  TemplateFolder folder;
  const std::string padding(140 * 1024, 'x');  // each file about 140 KB, as found
  folder.add("b0", R"({"name": "leaf"})");
  for (int i = 1; i <= 31; ++i) {
    const std::string prev = "b" + std::to_string(i - 1);
    folder.add("b" + std::to_string(i), R"({"name": "n", "tag": ")" + padding +
                                            R"(", "children": [{"template": ")" + prev +
                                            R"("}, {"template": ")" + prev + R"("}]})");
  }
  folder.refuse(state, R"({"objects": [{"template": "b31"}]})");
}
BENCHMARK(BM_RefuseTheTemplateBomb)->Unit(benchmark::kMillisecond);

}  // namespace
