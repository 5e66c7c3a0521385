#include "backends/window/window_runner.h"

#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <fstream>
#include <memory>
#include <ostream>
#include <thread>

#include "backends/runner/input_probe.h"
#include "backends/runner/input_recorder.h"
#include "backends/runner/input_script.h"
#include "backends/runner/run_end.h"
#include "backends/window/bindings.h"
#include "backends/window/event_translator.h"
#include "backends/window/sdl_backend.h"
#include "backends/window/sdl_window.h"
#include "engine/ads/ads.h"
#include "engine/ads/house_ad_network.h"
#include "engine/app/app.h"
#include "engine/net/web.h"
#include "engine/scene_io/scene_loader.h"

#ifndef ZEPHOLT_CONTENT_DIR
#define ZEPHOLT_CONTENT_DIR "content"
#endif

// Xlib's one call used here, declared without its header, whose macros (None, Status,
// Bool …) would leak into this file.
extern "C" {
struct _XDisplay;
using XIOErrorHandler = int (*)(_XDisplay*);
XIOErrorHandler XSetIOErrorHandler(XIOErrorHandler handler);
}

namespace zep::sdl {

namespace {

volatile std::sig_atomic_t gStop = 0;
void onStopSignal(int) { gStop = 1; }

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Script input joins what the window gives: its fingers after the real ones.
void mergeScript(FrameInput& into, const FrameInput& script) {
  int nextId = 0;
  for (const Touch& t : into.touches) nextId = std::max(nextId, t.fingerId + 1);
  for (Touch t : script.touches) {
    t.fingerId += nextId > 0 ? 100 : 0;  // ids of their own, apart from the window's
    into.touches.push_back(t);
  }
  into.mouseEvents.insert(into.mouseEvents.end(), script.mouseEvents.begin(),
                          script.mouseEvents.end());
  if (!script.mouseEvents.empty()) into.mousePosition = script.mousePosition;
  into.keyEvents.insert(into.keyEvents.end(), script.keyEvents.begin(), script.keyEvents.end());
  into.axes.insert(into.axes.end(), script.axes.begin(), script.axes.end());
  into.scroll += script.scroll;
  into.text += script.text;
}

long maxRssMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024;  // kilobytes on Linux
}

// Every signal a desktop, a terminal or a user sends to end a program ends the game as its
// own quit does: the loop stops at the next frame and the store writes what waits.
struct Signals {
  static constexpr int kStop[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  void (*old[std::size(kStop)])(int);
  Signals() {
    gStop = 0;
    for (size_t i = 0; i < std::size(kStop); ++i) old[i] = std::signal(kStop[i], onStopSignal);
  }
  ~Signals() {
    for (size_t i = 0; i < std::size(kStop); ++i) std::signal(kStop[i], old[i]);
  }
};

// The store of the running window, for the display's last moment (below).
PrefStore* gDisplayStore = nullptr;

// Xlib calls this when the connection to the X server is gone (the server ended, the
// session closed) and exits the program when it returns, so nothing after it would run:
// the store writes what waits here, then the program ends as a failed run.
int onDisplayLost(_XDisplay*) {
  static const char kLost[] = "zepholt: the display went away; saving and stopping\n";
  (void)!write(STDERR_FILENO, kLost, sizeof kLost - 1);
  if (gDisplayStore) gDisplayStore->flushBeforeExit();
  std::_Exit(1);
}

struct DisplayWatch {
  explicit DisplayWatch(PrefStore& store) {
    gDisplayStore = &store;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string_view(driver) == "x11") old = XSetIOErrorHandler(onDisplayLost);
  }
  ~DisplayWatch() {
    if (old) XSetIOErrorHandler(old);
    gDisplayStore = nullptr;
  }
  XIOErrorHandler old = nullptr;
};

}  // namespace

int runWindow(const WindowOptions& wo, std::ostream& out, std::ostream& err) {
  const RunOptions& o = wo.run;
  InputScript script;
  if (!loadRunInput(o, script, err)) return 2;

  // SDL's own handlers would turn the signals into a quit event only while events are
  // polled; ours stop the loop at the next frame whatever it is doing.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  Signals signals;
  const std::string contentDir =
      o.contentDir.empty() ? std::string(ZEPHOLT_CONTENT_DIR) : o.contentDir;
  // The backend is chosen here, once, and outlives the App that uses it.
  std::unique_ptr<SdlBackend> backend;
  try {
    backend = std::make_unique<SdlBackend>(
        WindowSettings{o.screenWidth, o.screenHeight, wo.fullscreen, wo.vsync, wo.hidden},
        contentDir + "/sounds");
  } catch (const WindowError& e) {
    err << "zepholt: " << e.what() << " (is there a display? DISPLAY="
        << (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "")
        << "; --headless runs without one)\n";
    return 2;
  } catch (const std::exception& e) {
    err << "zepholt: the renderer cannot start: " << e.what() << "\n";
    return 2;
  }
  Window* window = &backend->window();
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);

  AppConfig config;
  config.prefsPath = o.prefsPath;  // empty: the player's file under the XDG data folder
  config.platform = o.platform;
  config.locale = o.locale;
  config.logToStderr = o.logPath == "-";
  config.contentDir = contentDir;
  App app(config);
  RunLog log;
  if (!log.open(app, o.logPath, err)) return 2;
  DisplayWatch displayWatch(app.prefs());
  app.setBackend(*backend);
  app.system<Web>().client().setLoopbackOnly(false);  // a player's window reaches the web
  if (!backend->silentBecause().empty())
    app.log().write("sound: " + backend->silentBecause() + "; the game plays silent");
  // Played in real time: a slow advert folder may delay an advert, never a frame.
  if (HouseAdNetwork* house = app.system<Ads>().houseNetwork())
    house->settings().waitForDueLoads = false;
  applyStartOptions(app, o);

  std::string bindingReport;
  Bindings bindings = Bindings::load(
      config.contentDir + "/bindings/default.bindings",
      wo.bindingsPath.empty() ? Bindings::userPath() : wo.bindingsPath, bindingReport);
  if (!bindingReport.empty()) {
    err << bindingReport;
    app.log().write(bindingReport.substr(0, bindingReport.size() - 1));
  }

  (void)InputProbe::staticType();
  registerContentScenes(app, config.contentDir);
  std::string scene = o.scene.empty() ? chooseFirstScene(app, o, err) : o.scene;
  if (scene.empty() || !app.hasScene(scene)) {
    err << "zepholt: there is no scene '" << scene << "'\n";
    return 2;
  }
  if (!app.loadSceneNow(scene)) {
    err << "zepholt: " << app.lastSceneError() << "\n";
    return 2;
  }

  const bool recording = !o.recordPath.empty();
  InputRecorder recorder;
  if (recording) {
    const std::string size =
        std::to_string(window->width()) + "x" + std::to_string(window->height());
    const std::string seed = std::to_string(o.seed.value_or(0));
    recorder.addComment("recorded in a window on scene " + scene + ", screen " + size +
                        ", platform " + std::string(platformName(o.platform)) + ", seed " + seed +
                        ", dt " + exactNumber(o.dt));
    recorder.addComment("replay: zepholt --headless --scene " + scene + " --screen " + size +
                        " --platform " + std::string(platformName(o.platform)) + " --seed " + seed +
                        " --dt " + exactNumber(o.dt) + " --input FILE");
  }

  EventTranslator events(o.platform, window->width(), window->height());
  ScriptPlayer scriptPlayer(script);
  const ScriptPlayer::ElementLocator locate = [&app, &events](std::string_view path) {
    return elementCentre(app, path, events.width(), events.height());
  };
  SDL_GameController* pad = nullptr;
  HeldInputs held;
  held.keys = &events;
  held.padButtons.assign(SDL_CONTROLLER_BUTTON_MAX, false);
  held.padAxes.assign(SDL_CONTROLLER_AXIS_MAX, 0.0f);

  // An input source (the autopilot) plays on top of the window's own input, as a script does.
  std::unique_ptr<InputSource> source;
  if (o.inputSource) source = o.inputSource(app);
  FrameInput input, scripted;
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  double cpu = 0;
  int frames = 0;
  std::string fault;
  const int limit = o.frames.value_or(0);
  while (!gStop) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_CONTROLLERDEVICEADDED && !pad)
        pad = SDL_GameControllerOpen(e.cdevice.which);
      if (e.type == SDL_CONTROLLERDEVICEREMOVED && pad &&
          e.cdevice.which == SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))) {
        SDL_GameControllerClose(pad);  // its held buttons let go
        pad = nullptr;
        held.padButtons.assign(SDL_CONTROLLER_BUTTON_MAX, false);
        held.padAxes.assign(SDL_CONTROLLER_AXIS_MAX, 0.0f);
      }
      events.handle(e);
    }
    if (events.quitRequested() || gStop) break;
    if (events.fullscreenToggleRequested()) {
      window->toggleFullscreen();
      events.clearFullscreenToggle();
    }
    events.setSize(window->width(), window->height());
    if (pad) {
      for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
        held.padButtons[static_cast<size_t>(b)] =
            SDL_GameControllerGetButton(pad, static_cast<SDL_GameControllerButton>(b)) != 0;
      for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
        held.padAxes[static_cast<size_t>(a)] =
            SDL_GameControllerGetAxis(pad, static_cast<SDL_GameControllerAxis>(a)) / 32767.0f;
    }
    bindings.apply(app, held, events);

    // A recording replays headless at a fixed frame time, so it is played at one too.
    const auto now = Clock::now();
    const float wall = std::chrono::duration<float>(now - last).count();
    last = now;
    const float dt = recording || limit ? o.dt : (frames == 0 ? o.dt : wall);
    events.fill(input, dt);
    if (!o.inputPath.empty()) {
      scripted.screenWidth = input.screenWidth;
      scripted.screenHeight = input.screenHeight;
      try {
        scriptPlayer.fill(frames, scripted, locate);
      } catch (const ScriptError& ex) {
        err << "zepholt: " << o.inputPath << ": " << ex.what() << "\n";
        return 2;
      }
      mergeScript(input, scripted);
    } else if (source) {
      if (source->done() && !limit) break;
      scripted.screenWidth = input.screenWidth;
      scripted.screenHeight = input.screenHeight;
      scripted.deltaTime = input.deltaTime;
      source->fill(frames, scripted);
      mergeScript(input, scripted);
    }
    if (recording) recorder.record(frames, input);

    const double cpuStart = cpuSeconds();
    app.frame(input);
    backend->present(app);
    backend->playSound(app);
    ++frames;
    // Counted up to the picture on screen: a software renderer draws in its own threads
    // while the frame is handed over.
    cpu += cpuSeconds() - cpuStart;

    if (!app.lastSceneError().empty()) {
      fault = app.lastSceneError();
      break;
    }
    if (backend->quitRequested() || (limit && frames >= limit)) break;
    if (!wo.vsync) continue;
    // Without a vsync that waits (some drivers ignore it), hold the game's frame rate.
    const int fps = app.time().targetFrameRate() > 0 ? app.time().targetFrameRate() : 60;
    const auto due =
        now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    if (Clock::now() < due) std::this_thread::sleep_until(due);
  }
  // The picture is read back before the sound and the pad are let go.
  RunEnd end;
  end.framesPlayed = frames;
  end.sceneFault = fault;
  end.recorder = recording ? &recorder : nullptr;
  end.source = source.get();
  end.backendSummary = [&](std::ostream& to) {
    to << frames << " frames drawn, "
       << app.numberFormat().format(static_cast<float>(frames ? cpu * 1000.0 / frames : 0.0))
       << " CPU ms per frame, " << maxRssMegabytes() << " MB at most in memory\n";
  };
  const int code = finishRun(app, o, end, log, out, err);
  backend->stopSound();
  if (pad) SDL_GameControllerClose(pad);
  return code;
}

}  // namespace zep::sdl
