// Loading a generated scene of 2,000 object entries from JSON text: screen elements, texts,
// probes with references, colliders and bodies, the level run controller on every group,
// and instances of three templates with overrides. Three steps are measured: parsing the
// text, building the detached tree (fields, templates, references), and the whole scene
// load as the game does it (the previous scene torn down, the new one added and woken).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/app/app.h"
#include "engine/scene_io/scene_loader.h"
#include "engine/scene_io/scene_templates.h"

namespace {

using nlohmann::json;

constexpr int kGroups = 20, kPerGroup = 100;  // 2,000 entries, the group roots included

// nlohmann json turns a braced list into an object when each entry is a pair that starts with a
// string, and into an array otherwise. Hence the double braces around a single field: {{"text",
// root}} is an object, {"text", root} an array of two strings.
json component(const char* type, json fields) {
  return json{{"type", type}, {"fields", std::move(fields)}};
}

// The last digit of i picks the kind of entry. Over i = 2 to 99 that gives nine crates, nine signs
// and ten entries for each other digit.
json child(int g, int i) {
  const std::string name = "Item " + std::to_string(i);
  // A grid ten columns wide, the row found by integer division: item 37 gets x = 7, z = 3.
  const float x = static_cast<float>(i % 10), z = static_cast<float>(i / 10);
  json o{{"name", name}, {"position", {x, 0.5f, z}}};
  switch (i % 10) {
    case 0:
      o["template"] = "Crate";
      // The second override reaches the template's child by name: Lid is active in items 20, 40,
      // 60 and 80, inactive in 10, 30, 50, 70 and 90.
      o["overrides"] = {{{"component", "RigidBody"}, {"fields", {{"mass", 2 + i % 5}}}},
                        {{"object", "Lid"}, {"active", i % 20 == 0}}};
      break;
    case 1:
      o["template"] = "Sign";
      o["overrides"] = {{{"component", "UiText"}, {"fields", {{"text", "Bay " + name}}}}};
      break;
    case 2:
    case 3:
    case 4:
      // Replaces the grid position set above: item 23 gets (0.3, 0.2, 23).
      o["position"] = {0.1f * x, 0.1f * z, static_cast<float>(i)};
      o["components"] = {component("UiImage", {{"texture", i % 2 ? "button_gas" : "button_brake"},
                                               {"color", "#ffcc00"},
                                               {"pixelInset", {-40, -40, 80, 80}}})};
      break;
    case 5:
    case 6:
      o["components"] = {component("UiText", {{"text", "Level " + std::to_string(g)},
                                              {"fontSize", 18 + i % 7},
                                              {"anchor", "middleCenter"},
                                              {"pixelOffset", {4, -2}},
                                              {"color", {1, 1, 1, 0.8}}})};
      break;
    case 7:
      o["components"] = {component("InputProbe", {{"axisName", "Horizontal"},
                                                  {"buttonRect", {20, 20, 200, 60}},
                                                  {"echo", "Group " + std::to_string(g) + "/Label"},
                                                  {"logEvents", false}})};
      break;
    case 8:
      // The remainder keeps the value below 360: at most 23 * 15 = 345, and item 28 gets 4 * 15 =
      // 60.
      o["euler"] = {0, 15.0f * static_cast<float>(i % 24), 0};
      o["components"] = {
          component("BoxCollider", {{"size", {1, 2, 1}}, {"center", {0, 1, 0}}}),
          component("RigidBody", {{"mass", 50}, {"drag", 0.1}, {"isKinematic", true}})};
      break;
    default:
      o["scale"] = {1.5, 1.5, 1.5};
      o["tag"] = "Untagged";
      o["layer"] = 3;
      break;
  }
  return o;
}

json group(int g) {
  const std::string root = "Group " + std::to_string(g);
  json children = json::array();
  children.push_back({{"name", "Label"}, {"components", {component("UiText", {{"text", root}})}}});
  // Starts at 2 because the root and its Label are the group's first two entries: 2 + 98 = 100.
  for (int i = 2; i < kPerGroup; ++i) children.push_back(child(g, i));
  // Each path must name an entry made above, so kPerGroup has to stay at 50 or more for at(49) to
  // exist. By last digit, at(9) to at(49) land on plain objects without components, at(5) and
  // at(6) on texts, and at(2) on an image.
  auto at = [&](int i) { return root + "/Item " + std::to_string(i); };
  // References that point forwards and backwards through the group.
  json level = component("LevelManager", {{"canvas", root},
                                          {"time", 60 + g},
                                          {"timeFor3Stars", 40},
                                          {"timeFor2Stars", 20},
                                          {"GUIGameControls", at(9)},
                                          {"GUIResults", at(19)},
                                          {"tcamera", at(29)},
                                          {"tpause", at(39)},
                                          {"GUIButtonNextLevel", at(49)},
                                          {"TimerLabel", root + "/Label"},
                                          {"GUITask", at(5)},
                                          {"starsResult", at(2)},
                                          {"resultLabel", at(6)}});
  return {{"name", root},
          {"position", {g * 20, 0, 0}},
          {"components", {std::move(level)}},
          {"children", std::move(children)}};
}

// Gives the same text on each call, so runs are comparable. It is compact, and the default json
// type keeps its keys sorted, so "fields" stands before "type" in every component.
std::string sceneText() {
  json objects = json::array();
  for (int g = 0; g < kGroups; ++g) objects.push_back(group(g));
  return json{{"objects", std::move(objects)}}.dump();
}

// Has to run before a scene is built, since child() names Crate and Sign. Cone is reached only
// through Sign, as its Base child, which puts a template inside a template.
void addTemplates(zep::App& app) {
  auto& t = app.system<zep::SceneTemplates>();
  t.add("Crate", R"({"components": [
      {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
      {"type": "RigidBody", "fields": {"mass": 1, "isKinematic": true}}],
    "children": [{"name": "Lid", "position": [0, 0.5, 0],
      "components": [{"type": "UiImage", "fields": {"texture": "crate_lid"}}]}]})");
  t.add("Cone", R"({"components": [{"type": "SphereCollider", "fields": {"radius": 0.3}}]})");
  t.add("Sign", R"({"components": [
      {"type": "UiText", "fields": {"text": "Bay", "fontSize": 14}},
      {"type": "UiImage", "fields": {"texture": "sign"}}],
    "children": [{"template": "Cone", "name": "Base"}]})");
}

struct Bench {
  zep::App app;
  std::string text = sceneText();
  Bench() : app(config()) {
    // These are the texture names used in child() and in the templates; each gets a one-pixel
    // white image from memory. A new texture name there needs an entry here too.
    for (const char* name : {"button_gas", "button_brake", "crate_lid", "sign"})
      app.textures().add(name, zep::Image{1, 1, {255, 255, 255, 255}});
    addTemplates(app);
    // The callback keeps this Bench's address and reads its text at each load, so a Bench must
    // stay where it was constructed. Parsing is therefore part of every load of this scene.
    app.registerScene("generated",
                      [this](zep::App& a) { zep::loadSceneText(a, text, "generated.json"); });
  }
  static zep::AppConfig config() {
    zep::AppConfig c;
    c.inMemoryPrefs = true;
    return c;
  }
};

// Counts the object itself and everything below it. Each Crate brings a Lid and each Sign a Base,
// so a group gains 18 objects over its 100 entries, and the whole scene has 2,360 objects from
// 2,000 entries.
size_t countObjects(const zep::SceneObject& o) {
  size_t n = 1;
  for (const auto& c : o.children()) n += countObjects(*c);
  return n;
}

// The text is generated before the loop and so stays out of the time. Iterations times text size
// gives the benchmark library the bytes it needs to report throughput.
void BM_SceneLoad_Parse(benchmark::State& state) {
  Bench b;
  for (auto _ : state) benchmark::DoNotOptimize(zep::parseSceneJson(b.text, "generated.json"));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(b.text.size()));
}
BENCHMARK(BM_SceneLoad_Parse)->Unit(benchmark::kMillisecond);

// The document is parsed once, outside the loop, and every iteration builds from that same
// constant copy.
void BM_SceneLoad_Build(benchmark::State& state) {
  Bench b;
  const json doc = zep::parseSceneJson(b.text, "generated.json");
  size_t objects = 0;
  for (auto _ : state) {
    auto roots = zep::buildScene(b.app, doc, "generated.json");
    state.PauseTiming();
    // Starts again from zero, so that the counter shows one build and not the sum of all
    // iterations.
    objects = 0;
    for (const auto& r : roots) objects += countObjects(*r);
    // Destroys the tree while the clock is stopped; left to the end of the loop body, the
    // destruction would be timed as part of the build.
    roots.clear();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_SceneLoad_Build)->Unit(benchmark::kMillisecond);

// Only from the second iteration on is there an earlier copy of this scene to tear down; the first
// load starts from a new app.
void BM_SceneLoad_Whole(benchmark::State& state) {
  Bench b;
  for (auto _ : state) {
    if (!b.app.loadSceneNow("generated")) state.SkipWithError(b.app.lastSceneError().c_str());
  }
  // Counted once after the loop, from the scene the last load left in the app.
  size_t objects = 0;
  for (const auto& r : b.app.roots()) objects += countObjects(*r);
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_SceneLoad_Whole)->Unit(benchmark::kMillisecond);

}  // namespace
