#include "backends/headless/headless_runner.h"

#include <cmath>
#include <ostream>

#include "backends/runner/input_probe.h"
#include "backends/runner/input_recorder.h"
#include "backends/runner/input_script.h"
#include "backends/runner/run_end.h"
#include "engine/app/app.h"
#include "engine/scene_io/scene_loader.h"

#ifndef ZEPHOLT_CONTENT_DIR
#define ZEPHOLT_CONTENT_DIR "content"
#endif

namespace zep {

int runHeadless(const RunOptions& o, std::ostream& out, std::ostream& err) {
  InputScript script;
  if (!loadRunInput(o, script, err)) return 2;

  AppConfig config;
  config.prefsPath = o.prefsPath;
  config.inMemoryPrefs = o.prefsPath.empty();
  config.platform = o.platform;
  config.locale = o.locale;
  config.logToStderr = o.logPath == "-";
  config.contentDir = o.contentDir.empty() ? std::string(ZEPHOLT_CONTENT_DIR) : o.contentDir;
  App app(config);

  RunLog log;
  if (!log.open(app, o.logPath, err)) return 2;

  applyStartOptions(app, o);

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

  RunEnd end;
  end.framesPlayed = app.time().frameCount();
  end.sceneFault = sceneFault;
  end.recorder = &recorder;
  end.source = pilot.get();
  return finishRun(app, o, end, log, out, err);
}

}  // namespace zep
