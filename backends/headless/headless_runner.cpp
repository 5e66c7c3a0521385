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

namespace {

AppConfig headlessConfig(const RunOptions& o) {
  AppConfig config;
  config.prefsPath = o.prefsPath;
  config.inMemoryPrefs = o.prefsPath.empty();
  config.platform = o.platform;
  config.locale = o.locale;
  config.logToStderr = o.logPath == "-";
  config.contentDir = o.contentDir.empty() ? std::string(ZEPHOLT_CONTENT_DIR) : o.contentDir;
  return config;
}

// The first scene, loaded; empty after saying why it could not be (with the scenes there
// are, when the name is not one of them).
std::string startScene(App& app, const RunOptions& o, std::ostream& err) {
  // Named here so that the linker keeps the probe (and its registration) in every program
  // that runs scripts: scenes name it only as data.
  (void)InputProbe::staticType();
  registerContentScenes(app, app.contentDir());
  std::string scene = o.scene;
  if (scene.empty()) {
    scene = chooseFirstScene(app, o, err);
    if (scene.empty()) {
      err << "zepholt: there is no scene to play (" << app.contentDir() << "/scenes has none)\n";
      return {};
    }
  }
  if (!app.hasScene(scene)) {
    std::string known;
    for (const auto& n : app.sceneNames()) known += (known.empty() ? "" : ", ") + n;
    err << "zepholt: there is no scene '" << scene
        << "' (scenes: " << (known.empty() ? "none" : known) << ")\n";
    return {};
  }
  if (!app.loadSceneNow(scene)) {
    err << "zepholt: " << app.lastSceneError() << "\n";
    return {};
  }
  return scene;
}

// A recording says what it was recorded from and how to replay it.
void describeRecording(InputRecorder& recorder, const RunOptions& o, const std::string& scene,
                       const InputSource* pilot) {
  const std::string size = std::to_string(o.screenWidth) + "x" + std::to_string(o.screenHeight);
  recorder.addComment("recorded " + (pilot ? "from " + pilot->name() : std::string("run")) +
                      " on scene " + scene + ", screen " + size + ", dt " + exactNumber(o.dt));
  recorder.addComment("replay: zepholt --headless --scene " + scene + " --screen " + size +
                      " --dt " + exactNumber(o.dt) + " --input FILE");
}

// Plays up to `frames` frames of the pilot's input, or else the script's; false when the
// script fails (said on err). A scene the game asked for and could not have stops the run
// there (in `sceneFault`), as the game would be left without a scene; so does its quit.
bool playFrames(App& app, const RunOptions& o, int frames, const InputScript& script,
                InputSource* pilot, InputRecorder& recorder, std::string& sceneFault,
                std::ostream& err) {
  ScriptPlayer player(script);
  const int w = o.screenWidth, h = o.screenHeight;
  const ScriptPlayer::ElementLocator locate = [&app, w, h](std::string_view path) {
    return elementCentre(app, path, w, h);
  };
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
        return false;
      }
    }
    if (!o.recordPath.empty()) recorder.record(f, input);
    app.frame(input);
    if (!app.lastSceneError().empty()) {
      sceneFault = app.lastSceneError();
      break;
    }
    if (app.device().quitRequested()) break;
  }
  return true;
}

}  // namespace

int runHeadless(const RunOptions& o, std::ostream& out, std::ostream& err) {
  InputScript script;
  if (!loadRunInput(o, script, err)) return 2;
  App app(headlessConfig(o));
  RunLog log;
  if (!log.open(app, o.logPath, err)) return 2;
  applyStartOptions(app, o);
  const std::string scene = startScene(app, o, err);
  if (scene.empty()) return 2;

  const int frames = framesToRun(o, script.lastFrame());
  std::unique_ptr<InputSource> pilot;
  if (o.inputSource) pilot = o.inputSource(app);
  InputRecorder recorder;
  if (!o.recordPath.empty()) describeRecording(recorder, o, scene, pilot.get());
  std::string sceneFault;
  if (!playFrames(app, o, frames, script, pilot.get(), recorder, sceneFault, err)) return 2;

  RunEnd end;
  end.framesPlayed = app.time().frameCount();
  end.sceneFault = sceneFault;
  end.recorder = &recorder;
  end.source = pilot.get();
  return finishRun(app, o, end, log, out, err);
}

}  // namespace zep
