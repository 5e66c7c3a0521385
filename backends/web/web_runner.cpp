#include "backends/web/web_runner.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <tuple>

#include "backends/runner/input_probe.h"
#include "backends/runner/input_script.h"
#include "backends/runner/run_report.h"
#include "backends/window/bindings.h"
#include "backends/window/event_translator.h"
#include "backends/window/sdl_backend.h"
#include "engine/app/app.h"
#include "engine/device/android_bridge.h"
#include "engine/device/device.h"
#include "engine/net/web.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene_io/scene_loader.h"

namespace zep::web {

namespace {

// Everything a running page keeps between its frames.
struct Run {
  std::unique_ptr<sdl::SdlBackend> backend;
  std::unique_ptr<App> app;
  std::unique_ptr<sdl::EventTranslator> events;
  std::unique_ptr<sdl::Bindings> bindings;
  std::string defaultBindings, playerBindings;  // the files the bindings come from
  std::string bindingReport;                    // what was wrong with them, when last read
  sdl::HeldInputs held;
  FrameInput input;
  // A measuring page's input script: it alone is the input, one script frame per game frame.
  InputScript script;
  std::unique_ptr<ScriptPlayer> player;
  std::string inputPath;
  std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
  float dt = 1.0f / 60.0f;
  bool fixed = false;
  int limit = 0;  // frames to play, then stop; 0: as long as the page lives
  int frames = 0;
  double busyMs = 0;  // time spent in the game's frames (update, draw calls, sound)
  // The preference records as last handed to the browser's storage.
  std::map<std::string, PrefStore::Value, std::less<>> synced;
  std::string report;       // the last report asked for, kept for the page to read
  float tiltNow = 0;        // the device's tilt, degrees, positive to the right
  bool tiltChosen = false;  // as the page last heard it
};

Run* gRun = nullptr;

// What the page shows of the run (window.zepholtState).
void tellPage(const Run& run, bool finished) {
  EM_ASM(
      {
        if (Module.onFrames) Module.onFrames($0, $1, $2);
      },
      run.frames, run.busyMs, finished);
}

// The page's start screen comes back when the game quits or a scene fails.
void stop(Run& run, const std::string& why) {
  emscripten_cancel_main_loop();
  run.backend->stopSound();
  EM_ASM(
      {
        if (Module.onGameEnd) Module.onGameEnd(UTF8ToString($0));
      },
      why.c_str());
}

// The store writes its SQLite file in the browser's memory; once a frame's changes are all
// in the file, the page copies the folder into the browser's persistent storage. Comparing
// the records allocates nothing unless they changed.
void keepPrefs(Run& run) {
  PrefStore& store = run.app->prefs();
  if (store.mode() != PrefStore::Mode::OnDisk || store.waitingChanges() > 0) return;
  if (store.all() == run.synced) return;
  run.synced = store.all();
  EM_ASM({
    if (Module.syncPrefs) Module.syncPrefs();
  });
}

// SDL gives the mouse in the page's CSS pixels; the canvas has the screen's own pixels
// (device pixel ratio), in which the game measures. Touches come as fractions of the canvas.
void toCanvasPixels(SDL_Event& e, sdl::Window& window) {
  int cssWidth = 0, cssHeight = 0;
  SDL_GetWindowSize(window.handle(), &cssWidth, &cssHeight);
  if (cssWidth <= 0 || cssHeight <= 0) return;
  const double sx = static_cast<double>(window.width()) / cssWidth;
  const double sy = static_cast<double>(window.height()) / cssHeight;
  const auto scale = [](Sint32& v, double by) { v = static_cast<Sint32>(v * by); };
  if (e.type == SDL_MOUSEMOTION) {
    scale(e.motion.x, sx);
    scale(e.motion.y, sy);
  } else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
    scale(e.button.x, sx);
    scale(e.button.y, sy);
  }
}

// The default key and pad bindings, then the player's own; what was wrong with them is
// said in the log (and kept for the page).
void loadBindings(Run& run) {
  run.bindingReport.clear();
  run.bindings = std::make_unique<sdl::Bindings>(
      sdl::Bindings::load(run.defaultBindings, run.playerBindings, run.bindingReport));
  if (!run.bindingReport.empty())
    run.app->log().write(run.bindingReport.substr(0, run.bindingReport.size() - 1));
}

// Where the player chose tilt steering (in the game's settings), the device's tilt turns the
// on-screen wheel as a pad's stick does, through the key bindings' wheel, so the driving
// code sees the same wheel turned; only while the game is driving (the bindings' wheel is
// a finger held at the wheel's place, which on any other screen would touch what is
// there). The page hears when the choice changes: some phones ask the player before a
// page may read the tilt.
void steerByTilt(Run& run) {
  const TiltSteering& tilt = run.app->device().tiltSteering();
  const bool on = tilt.available && tilt.chosen && tilt.fullTurnDegrees > 0;
  run.held.padAxes[SDL_CONTROLLER_AXIS_LEFTX] =
      on && tilt.driving ? std::clamp(run.tiltNow / tilt.fullTurnDegrees, -1.0f, 1.0f) : 0.0f;
  if (on == run.tiltChosen) return;
  run.tiltChosen = on;
  EM_ASM(
      {
        if (Module.onTiltChosen) Module.onTiltChosen($0);
      },
      on);
}

void frame(void* arg) {
  Run& run = *static_cast<Run*>(arg);
  sdl::Window& window = run.backend->window();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    toCanvasPixels(e, window);
    run.events->handle(e);
  }
  run.events->setSize(window.width(), window.height());
  const auto now = std::chrono::steady_clock::now();
  const float wall = std::chrono::duration<float>(now - run.last).count();
  run.last = now;
  // A tab in the background gets no frames; coming back is one ordinary step, not a leap.
  const float dt = run.fixed || run.frames == 0 ? run.dt : std::min(wall, 0.1f);
  if (run.player) {
    run.events->fill(run.input, dt);  // the page's own input moves on, unused
    // Emptied for the script, its lists keeping their room: a frame allocates nothing.
    run.input.touches.clear();
    run.input.mousePosition = {0, 0};
    run.input.mouseEvents.clear();
    run.input.scroll = 0;
    run.input.keyEvents.clear();
    run.input.axes.clear();
    run.input.text.clear();
    run.input.deltaTime = dt;
    run.input.screenWidth = window.width();
    run.input.screenHeight = window.height();
    App& app = *run.app;
    const int w = window.width(), h = window.height();
    try {
      run.player->fill(run.frames, run.input, [&app, w, h](std::string_view path) {
        return elementCentre(app, path, w, h);
      });
    } catch (const ScriptError& ex) {
      stop(run, run.inputPath + ": " + ex.what());
      return;
    }
  } else {
    steerByTilt(run);
    run.bindings->apply(*run.app, run.held, *run.events);
    run.events->fill(run.input, dt);
  }
  const double start = emscripten_get_now();
  run.app->frame(run.input);
  run.backend->present(*run.app);
  run.backend->playSound(*run.app);
  run.busyMs += emscripten_get_now() - start;
  ++run.frames;
  keepPrefs(run);
  const bool finished = run.limit > 0 && run.frames >= run.limit;
  tellPage(run, finished);
  if (!run.app->lastSceneError().empty())
    stop(run, run.app->lastSceneError());
  else if (run.backend->quitRequested())
    stop(run, "");
  else if (finished)
    emscripten_cancel_main_loop();  // the picture stays and the report can still be read
}

}  // namespace

App* runningApp() { return gRun ? gRun->app.get() : nullptr; }

int startWeb(const WebOptions& wo, std::ostream& err) {
  const RunOptions& o = wo.run;
  auto run = std::make_unique<Run>();
  if (!loadRunInput(o, run->script, err)) return 2;
  const std::string contentDir = o.contentDir.empty() ? std::string("/content") : o.contentDir;
  try {
    run->backend = std::make_unique<sdl::SdlBackend>(
        sdl::WindowSettings{o.screenWidth, o.screenHeight, false, true, false},
        contentDir + "/sounds");
  } catch (const std::exception& e) {
    err << "zepholt: the page cannot draw: " << e.what() << "\n";
    return 2;
  }
  AppConfig config;
  config.prefsPath = o.prefsPath;
  config.platform = o.platform;
  config.locale = o.locale;
  config.logToStderr = o.logPath == "-";
  config.contentDir = contentDir;
  run->app = std::make_unique<App>(config);
  App& app = *run->app;
  app.setBackend(*run->backend);
  app.system<Web>().client().setLoopbackOnly(false);  // a player's page reaches the web
  WebSettings& web = app.device().webSettings();
  for (const auto& [given, setting, flag] :
       {std::tuple{&wo.promotionServer, &web.promotionServer, "promotion"},
        std::tuple{&wo.probeAddress, &web.probeAddress, "probe"}}) {
    if (given->empty()) continue;
    if (!isLoopbackUrl(*given)) {
      err << "zepholt: " << flag << ": only a loopback address (localhost, 127.x.x.x, [::1]) "
          << "may stand in for the game's own\n";
      return 2;
    }
    *setting = *given;
  }
  if (!run->backend->silentBecause().empty())
    app.log().write("sound: " + run->backend->silentBecause() + "; the game plays silent");
  applyStartOptions(app, o);

  run->defaultBindings = contentDir + "/bindings/default.bindings";
  run->playerBindings = wo.bindingsPath;
  loadBindings(*run);
  if (!run->bindingReport.empty()) err << run->bindingReport;

  (void)InputProbe::staticType();
  registerContentScenes(app, contentDir);
  const std::string scene = o.scene.empty() ? chooseFirstScene(app, o, err) : o.scene;
  if (scene.empty() || !app.hasScene(scene)) {
    err << "zepholt: there is no scene '" << scene << "'\n";
    return 2;
  }
  if (!app.loadSceneNow(scene)) {
    err << "zepholt: " << app.lastSceneError() << "\n";
    return 2;
  }
  sdl::Window& window = run->backend->window();
  run->events = std::make_unique<sdl::EventTranslator>(o.platform, window.width(), window.height());
  run->held.keys = run->events.get();
  run->held.padButtons.assign(SDL_CONTROLLER_BUTTON_MAX, false);
  run->held.padAxes.assign(SDL_CONTROLLER_AXIS_MAX, 0.0f);
  run->dt = o.dt;
  run->inputPath = o.inputPath;
  // A script is played exactly: at the fixed frame time, for its frames (or --frames).
  if (!o.inputPath.empty()) {
    run->player = std::make_unique<ScriptPlayer>(run->script);
    run->fixed = true;
    run->limit = framesToRun(o, run->script.lastFrame());
  } else if (o.frames) {
    run->limit = framesToRun(o, -1);
  }
  run->fixed = run->fixed || wo.fixedFrameTime;
  run->synced = app.prefs().all();
  // The browser calls frame() once per animation frame from here on; the run lives as long
  // as the page.
  gRun = run.release();
  emscripten_set_main_loop_arg(frame, gRun, 0, 0);
  return 0;
}

}  // namespace zep::web

// The device's tilt from the page (degrees, positive to the right), each time it changes:
// the device can steer by tilting, which the game then offers.
extern "C" EMSCRIPTEN_KEEPALIVE void zepholt_tilt(float degrees) {
  if (!zep::web::gRun) return;
  zep::web::gRun->tiltNow = degrees;
  zep::web::gRun->app->device().tiltSteering().available = true;
}

// The page knows the device can tell its tilt before it tells any (a phone that lets a
// page read it only once the player agrees).
extern "C" EMSCRIPTEN_KEEPALIVE void zepholt_tilt_available() {
  if (zep::web::gRun) zep::web::gRun->app->device().tiltSteering().available = true;
}

// Reads the key bindings again (after the page wrote the player's file): empty when they
// were good, else what was wrong (the defaults then stay).
extern "C" EMSCRIPTEN_KEEPALIVE const char* zepholt_load_bindings() {
  using zep::web::gRun;
  if (!gRun || !gRun->app) return "";
  zep::web::loadBindings(*gRun);
  return gRun->bindingReport.c_str();
}

// What the device's Android bridge has been asked so far, in order, as a JSON array of
// texts ("static CLASS.FIELD", "#ID.METHOD()" …).
extern "C" EMSCRIPTEN_KEEPALIVE const char* zepholt_android_calls() {
  using zep::web::gRun;
  static std::string text;
  auto* bridge =
      gRun && gRun->app
          ? dynamic_cast<zep::RecordingAndroidBridge*>(&gRun->app->device().androidBridge())
          : nullptr;
  nlohmann::json calls = nlohmann::json::array();
  if (bridge)
    for (const auto& c : bridge->calls()) calls.push_back(c.what);
  text = calls.dump();
  return text.c_str();
}

// The runner's report of the running page, as JSON text (window.zepholtReport() parses it).
extern "C" EMSCRIPTEN_KEEPALIVE const char* zepholt_report() {
  using zep::web::gRun;
  if (!gRun || !gRun->app) return "null";
  gRun->report = zep::runReport(*gRun->app)
                     .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  return gRun->report.c_str();
}
