// Whole-scene test helpers: a harness over the content folder's scenes (the same files the
// game ships), and the headless runner played in-process from an input script with its
// report parsed back.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "backends/headless/headless_runner.h"
#include "engine/app/app.h"
#include "engine/scene_io/scene_loader.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/menus/screen_layout.h"
#include "support/harness.h"

namespace scenes_test {

// A content scene's file as JSON (its comments left out), for a test to change.
inline nlohmann::json contentSceneJson(const std::string& scene) {
  std::ifstream in(std::string(ZEPHOLT_CONTENT_DIR) + "/scenes/" + scene + ".json");
  std::stringstream s;
  s << in.rdbuf();
  return nlohmann::json::parse(s.str(), nullptr, true, /*ignore_comments=*/true);
}

// A harness whose App knows every content scene, opened at `scene`.
struct ContentHarness {
  zep::test::Harness h;

  explicit ContentHarness(const std::string& scene, zep::AppConfig config = zep::test::testConfig())
      : h(std::move(config)) {
    zep::registerContentScenes(h.app(), ZEPHOLT_CONTENT_DIR);
    EXPECT_TRUE(h.app().loadSceneNow(scene)) << h.app().lastSceneError();
    layOutNow();
  }

  // Places the elements that lay themselves out from the screen size when they start, as
  // the first frame will, so a test can aim at them before it runs that frame.
  void layOutNow() {
    for (const auto& root : app().roots()) layOut(*root);
  }
  void layOut(zep::SceneObject& o) {
    using namespace game::menus;
    if (auto* c = o.getComponent<mainmenu_dizayn>())
      applyLayout(*c, layoutRect(c->tipoBoton, h.width, h.height));
    if (auto* c = o.getComponent<BotonesResultado>())
      applyLayout(*c, layoutRect(c->tipoBoton, h.width, h.height));
    for (const auto& child : o.children()) layOut(*child);
  }

  // Opens `scene` as `doc` has it (a content scene a test has changed) in place of its file.
  void openChanged(const std::string& scene, const nlohmann::json& doc) {
    const std::string text = doc.dump();
    app().registerScene(scene, [text, scene](zep::App& a) { zep::loadSceneText(a, text, scene); });
    EXPECT_TRUE(app().loadSceneNow(scene)) << app().lastSceneError();
    layOutNow();
  }

  zep::App& app() { return h.app(); }
  zep::UiImage& image(std::string_view path) {
    auto* c = h.object(path).getComponent<zep::UiImage>();
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
  const std::string& text(std::string_view path) {
    auto* c = h.object(path).getComponent<zep::UiText>();
    EXPECT_NE(c, nullptr) << path;
    return c->text();
  }
  std::string picture(std::string_view path) { return image(path).texture().name(); }
  // Taps the centre of a screen element (runs two frames).
  void tap(std::string_view path) { h.tap(image(path).screenRect(h.width, h.height).center()); }
  // Runs frames until the scene is `name` or `limit` frames have passed.
  bool runUntilScene(const std::string& name, int limit = 10) {
    for (int i = 0; i < limit && app().sceneName() != name; ++i) h.frame();
    return app().sceneName() == name;
  }
};

struct RunResult {
  int code = -1;
  std::string errors;
  nlohmann::json report;

  // The object entry at `path` in the report (null when absent).
  nlohmann::json object(const std::string& path) const {
    for (const auto& o : report["objects"])
      if (o["path"] == path) return o;
    return nullptr;
  }
  // A field of the first component of `type` on the object at `path`.
  nlohmann::json field(const std::string& path, const std::string& type,
                       const std::string& name) const {
    const nlohmann::json o = object(path);
    if (o.is_null()) return nullptr;
    for (const auto& c : o["components"])
      if (c["type"] == type) return c["fields"].value(name, nlohmann::json());
    return nullptr;
  }
};

// Plays `options.scene` with `script` (input script text) and returns the parsed report.
inline RunResult runScript(zep::RunOptions options, const std::string& script) {
  namespace fs = std::filesystem;
  const fs::path dir =
      fs::temp_directory_path() / ("zepholt_scene_" + std::to_string(::getpid()) + "_" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::create_directories(dir);
  if (!script.empty()) {
    options.inputPath = (dir / "input.txt").string();
    std::ofstream(options.inputPath) << script;
  }
  options.reportPath = (dir / "report.json").string();
  std::ostringstream out, err;
  RunResult r;
  r.code = zep::runHeadless(options, out, err);
  r.errors = err.str();
  if (r.code == 0) r.report = nlohmann::json::parse(std::ifstream(options.reportPath));
  fs::remove_all(dir);
  return r;
}

}  // namespace scenes_test
