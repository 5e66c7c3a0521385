#include "backends/web/web_runner.h"

#include <SDL.h>
#include <emscripten.h>

#include <chrono>
#include <memory>
#include <ostream>

#include "backends/runner/input_probe.h"
#include "backends/window/bindings.h"
#include "backends/window/event_translator.h"
#include "backends/window/sdl_backend.h"
#include "engine/app/app.h"
#include "engine/net/web.h"
#include "engine/scene_io/scene_loader.h"

namespace zep::web {

namespace {

// Everything a running page keeps between its frames.
struct Run {
  std::unique_ptr<sdl::SdlBackend> backend;
  std::unique_ptr<App> app;
  std::unique_ptr<sdl::EventTranslator> events;
  std::unique_ptr<sdl::Bindings> bindings;
  sdl::HeldInputs held;
  FrameInput input;
  std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
  float dt = 1.0f / 60.0f;
  bool fixed = false;
  int frames = 0;
};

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

void frame(void* arg) {
  Run& run = *static_cast<Run*>(arg);
  SDL_Event e;
  while (SDL_PollEvent(&e)) run.events->handle(e);
  sdl::Window& window = run.backend->window();
  run.events->setSize(window.width(), window.height());
  run.bindings->apply(*run.app, run.held, *run.events);
  const auto now = std::chrono::steady_clock::now();
  const float wall = std::chrono::duration<float>(now - run.last).count();
  run.last = now;
  // A tab in the background gets no frames; coming back is one ordinary step, not a leap.
  const float dt = run.fixed || run.frames == 0 ? run.dt : std::min(wall, 0.1f);
  run.events->fill(run.input, dt);
  run.app->frame(run.input);
  run.backend->present(*run.app);
  run.backend->playSound(*run.app);
  ++run.frames;
  if (!run.app->lastSceneError().empty())
    stop(run, run.app->lastSceneError());
  else if (run.backend->quitRequested())
    stop(run, "");
}

}  // namespace

int startWeb(const RunOptions& o, std::ostream& err) {
  auto run = std::make_unique<Run>();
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
  if (!run->backend->silentBecause().empty())
    app.log().write("sound: " + run->backend->silentBecause() + "; the game plays silent");
  if (o.seed) app.random().reseed(*o.seed);

  std::string bindingReport;
  run->bindings = std::make_unique<sdl::Bindings>(
      sdl::Bindings::load(contentDir + "/bindings/default.bindings", "", bindingReport));
  if (!bindingReport.empty()) err << bindingReport;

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
  run->dt = o.dt;
  // The browser calls frame() once per animation frame from here on; the run lives as long
  // as the page.
  emscripten_set_main_loop_arg(frame, run.release(), 0, 0);
  return 0;
}

}  // namespace zep::web
