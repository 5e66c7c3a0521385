#include "backends/headless/headless_runner.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <ostream>

#include "backends/runner/input_probe.h"
#include "backends/runner/input_recorder.h"
#include "backends/runner/input_script.h"
#include "backends/runner/run_report.h"
#include "engine/app/app.h"
#include "engine/scene_io/scene_loader.h"

#ifndef ZEPHOLT_CONTENT_DIR
#define ZEPHOLT_CONTENT_DIR "content"
#endif

namespace zep {

int runHeadless(const RunOptions& o, std::ostream& out, std::ostream& err) {
  if (!(o.dt > 0) || !std::isfinite(o.dt)) {
    err << "zepholt: --dt must be a positive number of seconds\n";
    return 2;
  }
  if (o.inputSource && !o.inputPath.empty()) {
    err << "zepholt: " << o.inputSourceFlag
        << " and --input cannot be used together: it makes the input\n";
    return 2;
  }
  InputScript script;
  if (!o.inputPath.empty()) {
    try {
      script = InputScript::load(o.inputPath);
    } catch (const ScriptError& e) {
      err << "zepholt: " << (e.line() > 0 ? o.inputPath + ": " : std::string()) << e.what() << "\n";
      return 2;
    }
  }

  AppConfig config;
  config.prefsPath = o.prefsPath;
  config.inMemoryPrefs = o.prefsPath.empty();
  config.platform = o.platform;
  config.locale = o.locale;
  config.logToStderr = o.logPath == "-";
  config.contentDir = o.contentDir.empty() ? std::string(ZEPHOLT_CONTENT_DIR) : o.contentDir;
  App app(config);

  std::FILE* logFile = nullptr;
  if (!o.logPath.empty() && o.logPath != "-") {
    logFile = std::fopen(o.logPath.c_str(), "w");
    if (!logFile) {
      err << "zepholt: the log file '" << o.logPath << "' cannot be written\n";
      return 2;
    }
    for (const auto& line : app.log().lines()) std::fprintf(logFile, "%s\n", line.c_str());
    app.log().echoTo(logFile);
  }
  struct CloseLog {
    App& app;
    std::FILE* f;
    ~CloseLog() {
      if (!f) return;
      app.log().echoTo(nullptr);
      std::fclose(f);
    }
  } closeLog{app, logFile};

  if (o.seed) app.random().reseed(*o.seed);
  for (const auto& [key, value] : o.prefStrings) app.prefs().setString(key, value);
  for (const auto& [key, value] : o.prefInts) app.prefs().setInt(key, value);

  // Named here so that the linker keeps the probe (and its registration) in every program
  // that runs scripts: scenes name it only as data.
  (void)InputProbe::staticType();
  registerContentScenes(app, config.contentDir);
  std::string scene = o.scene;
  if (scene.empty()) {
    scene = chooseFirstScene(app, o, err);
    if (scene.empty()) {
      err << "zepholt: there is no scene to play (" << config.contentDir << "/scenes has none)\n";
      return 2;
    }
  }
  if (!app.hasScene(scene)) {
    std::string known;
    for (const auto& n : app.sceneNames()) known += (known.empty() ? "" : ", ") + n;
    err << "zepholt: there is no scene '" << scene
        << "' (scenes: " << (known.empty() ? "none" : known) << ")\n";
    return 2;
  }
  if (!app.loadSceneNow(scene)) {
    err << "zepholt: " << app.lastSceneError() << "\n";
    return 2;
  }

  const int frames = framesToRun(o, script.lastFrame());
  ScriptPlayer player(script);
  const int w = o.screenWidth, h = o.screenHeight;
  const ScriptPlayer::ElementLocator locate = [&app, w, h](std::string_view path) {
    return elementCentre(app, path, w, h);
  };
  std::unique_ptr<InputSource> pilot;
  if (o.inputSource) pilot = o.inputSource(app);
  InputRecorder recorder;
  if (!o.recordPath.empty()) {
    recorder.addComment("recorded " + (pilot ? "from " + pilot->name() : std::string("run")) +
                        " on scene " + scene + ", screen " + std::to_string(w) + "x" +
                        std::to_string(h) + ", dt " + exactNumber(o.dt));
    recorder.addComment("replay: zepholt --headless --scene " + scene + " --screen " +
                        std::to_string(w) + "x" + std::to_string(h) + " --dt " + exactNumber(o.dt) +
                        " --input FILE");
  }
  std::string sceneFault;
  FrameInput input;
  input.deltaTime = o.dt;
  input.screenWidth = w;
  input.screenHeight = h;
  for (int f = 0; f < frames; ++f) {
    if (pilot) {
      if (pilot->done() && !o.frames && !o.seconds) break;
      pilot->fill(f, input);
    } else {
      try {
        player.fill(f, input, locate);
      } catch (const ScriptError& e) {
        err << "zepholt: " << o.inputPath << ": " << e.what() << "\n";
        return 2;
      }
    }
    if (!o.recordPath.empty()) recorder.record(f, input);
    app.frame(input);
    // A scene the game asked for and could not have: the run stops there, as the game
    // would be left without a scene.
    if (!app.lastSceneError().empty()) {
      sceneFault = app.lastSceneError();
      break;
    }
    if (app.device().quitRequested()) break;
  }

  if (!o.recordPath.empty()) {
    std::string why;
    if (!recorder.save(o.recordPath, why)) {
      err << "zepholt: " << why << "\n";
      return 2;
    }
  }
  if (!o.reportPath.empty() && !writeRunReport(app, o.reportPath, out, err)) return 2;
  if (o.summary) {
    // Beside a report on standard output the summary goes to standard error, so that the
    // report stays one JSON document.
    std::ostream& to = o.reportPath == "-" ? err : out;
    to << "scene " << app.sceneName() << ": " << app.time().frameCount() << " frames, "
       << app.numberFormat().format(static_cast<float>(app.time().unscaledTime())) << " s\n";
    to << "scenes loaded:";
    for (const auto& n : app.scenesLoaded()) to << " " << n;
    to << "\n" << app.log().written() << " log lines";
    const std::vector<std::string> kept = app.log().lines();
    if (!kept.empty()) to << ", last: " << kept.back();
    to << "\n";
    if (app.device().quitRequested()) to << "the game quit\n";
    if (pilot) pilot->summarise(to);
  }
  if (!sceneFault.empty()) {
    err << "zepholt: frame " << (app.time().frameCount() - 1) << ": " << sceneFault << "\n";
    return 2;
  }
  return 0;
}

}  // namespace zep
