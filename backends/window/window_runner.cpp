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

// The window and its renderer and sound, opened once; they outlive the App that uses them.
// Null after saying why there is none.
std::unique_ptr<SdlBackend> openWindow(const WindowOptions& wo, const std::string& contentDir,
                                       std::ostream& err) {
  const RunOptions& o = wo.run;
  try {
    return std::make_unique<SdlBackend>(
        WindowSettings{o.screenWidth, o.screenHeight, wo.fullscreen, wo.vsync, wo.hidden},
        contentDir + "/sounds");
  } catch (const WindowError& e) {
    err << "zepholt: " << e.what() << " (is there a display? DISPLAY="
        << (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "")
        << "; --headless runs without one)\n";
  } catch (const std::exception& e) {
    err << "zepholt: the renderer cannot start: " << e.what() << "\n";
  }
  return nullptr;
}

AppConfig windowConfig(const RunOptions& o, const std::string& contentDir) {
  AppConfig config;
  config.prefsPath = o.prefsPath;  // empty: the player's file under the XDG data folder
  config.platform = o.platform;
  config.locale = o.locale;
  config.logToStderr = o.logPath == "-";
  config.contentDir = contentDir;
  return config;
}

// What a window's App has that a headless one has not: the window as its backend, the
// real web, adverts that never hold a frame.
void joinWindow(App& app, SdlBackend& backend, const RunOptions& o) {
  app.setBackend(backend);
  app.system<Web>().client().setLoopbackOnly(false);  // a player's window reaches the web
  if (!backend.silentBecause().empty())
    app.log().write("sound: " + backend.silentBecause() + "; the game plays silent");
  // Played in real time: a slow advert folder may delay an advert, never a frame.
  if (HouseAdNetwork* house = app.system<Ads>().houseNetwork())
    house->settings().waitForDueLoads = false;
  applyStartOptions(app, o);
}

// The default key and pad bindings, then the player's own; what was wrong with them is
// said on `err` and in the log.
Bindings loadBindings(const WindowOptions& wo, App& app, std::ostream& err) {
  std::string report;
  Bindings bindings =
      Bindings::load(app.contentDir() + "/bindings/default.bindings",
                     wo.bindingsPath.empty() ? Bindings::userPath() : wo.bindingsPath, report);
  if (!report.empty()) {
    err << report;
    app.log().write(report.substr(0, report.size() - 1));
  }
  return bindings;
}

// The first scene, loaded; empty after saying why it could not be.
std::string startScene(App& app, const RunOptions& o, std::ostream& err) {
  (void)InputProbe::staticType();
  registerContentScenes(app, app.contentDir());
  std::string scene = o.scene.empty() ? chooseFirstScene(app, o, err) : o.scene;
  if (scene.empty() || !app.hasScene(scene)) {
    err << "zepholt: there is no scene '" << scene << "'\n";
    return {};
  }
  if (!app.loadSceneNow(scene)) {
    err << "zepholt: " << app.lastSceneError() << "\n";
    return {};
  }
  return scene;
}

// A recording says where it was made and how to replay it headless.
void describeRecording(InputRecorder& recorder, const RunOptions& o, const std::string& scene,
                       const Window& window) {
  const std::string size = std::to_string(window.width()) + "x" + std::to_string(window.height());
  const std::string seed = std::to_string(o.seed.value_or(0));
  recorder.addComment("recorded in a window on scene " + scene + ", screen " + size +
                      ", platform " + std::string(platformName(o.platform)) + ", seed " + seed +
                      ", dt " + exactNumber(o.dt));
  recorder.addComment("replay: zepholt --headless --scene " + scene + " --screen " + size +
                      " --platform " + std::string(platformName(o.platform)) + " --seed " + seed +
                      " --dt " + exactNumber(o.dt) + " --input FILE");
}

// A game pad the player plugs in: opened when it arrives, its buttons and sticks read into
// the held inputs each frame, and let go of (its buttons up) when it leaves.
class Pad {
 public:
  explicit Pad(HeldInputs& held) : held_(held) { letGo(); }
  ~Pad() {
    if (pad_) SDL_GameControllerClose(pad_);
  }
  Pad(const Pad&) = delete;
  Pad& operator=(const Pad&) = delete;

  void handle(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED && !pad_)
      pad_ = SDL_GameControllerOpen(e.cdevice.which);
    if (e.type == SDL_CONTROLLERDEVICEREMOVED && pad_ &&
        e.cdevice.which == SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_))) {
      SDL_GameControllerClose(pad_);  // its held buttons let go
      pad_ = nullptr;
      letGo();
    }
  }
  void read() {
    if (!pad_) return;
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
      held_.padButtons[static_cast<size_t>(b)] =
          SDL_GameControllerGetButton(pad_, static_cast<SDL_GameControllerButton>(b)) != 0;
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
      held_.padAxes[static_cast<size_t>(a)] =
          SDL_GameControllerGetAxis(pad_, static_cast<SDL_GameControllerAxis>(a)) / 32767.0f;
  }

 private:
  void letGo() {
    held_.padButtons.assign(SDL_CONTROLLER_BUTTON_MAX, false);
    held_.padAxes.assign(SDL_CONTROLLER_AXIS_MAX, 0.0f);
  }

  HeldInputs& held_;
  SDL_GameController* pad_ = nullptr;
};

// The frames of a window run, one step at a time: the window's events, the frame's input
// (with a script's or an input source's on top), the frame played and shown, the pace.
class WindowLoop {
 public:
  WindowLoop(const WindowOptions& wo, App& app, SdlBackend& backend, Bindings& bindings,
             const InputScript& script, InputRecorder* recorder, std::ostream& err)
      : wo_(wo),
        o_(wo.run),
        app_(app),
        backend_(backend),
        window_(backend.window()),
        bindings_(bindings),
        recorder_(recorder),
        err_(err),
        events_(o_.platform, window_.width(), window_.height()),
        scriptPlayer_(script),
        locate_([this](std::string_view path) {
          return elementCentre(app_, path, events_.width(), events_.height());
        }),
        pad_(held_),
        limit_(o_.frames.value_or(0)) {
    held_.keys = &events_;
    // An input source (the autopilot) plays on top of the window's own input, as a script
    // does.
    if (o_.inputSource) source_ = o_.inputSource(app);
  }

  // Plays until something ends the run; false when the input script fails (said on err).
  bool play() {
    last_ = Clock::now();
    while (!gStop) {
      if (!takeEvents()) break;
      const auto now = Clock::now();
      bool stop = false;
      if (!nextInput(now, stop)) return false;
      if (stop) break;
      if (!playFrame()) break;
      if (!wo_.vsync) continue;
      holdFrameRate(now);
    }
    return true;
  }

  int frames() const { return frames_; }
  const std::string& fault() const { return fault_; }
  InputSource* source() const { return source_.get(); }
  void summary(std::ostream& to) const {
    to << frames_ << " frames drawn, "
       << app_.numberFormat().format(static_cast<float>(frames_ ? cpu_ * 1000.0 / frames_ : 0.0))
       << " CPU ms per frame, " << maxRssMegabytes() << " MB at most in memory\n";
  }

 private:
  using Clock = std::chrono::steady_clock;

  // The window's events and the held keys and pad; false when the window or a signal ends
  // the run.
  bool takeEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      pad_.handle(e);
      events_.handle(e);
    }
    if (events_.quitRequested() || gStop) return false;
    if (events_.fullscreenToggleRequested()) {
      window_.toggleFullscreen();
      events_.clearFullscreenToggle();
    }
    events_.setSize(window_.width(), window_.height());
    pad_.read();
    bindings_.apply(app_, held_, events_);
    return true;
  }

  // The frame's input; false when the script fails, `stop` when the input source is done.
  bool nextInput(Clock::time_point now, bool& stop) {
    // A recording replays headless at a fixed frame time, so it is played at one too.
    const float wall = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    const float dt = recorder_ || limit_ ? o_.dt : (frames_ == 0 ? o_.dt : wall);
    events_.fill(input_, dt);
    if (!o_.inputPath.empty()) {
      scripted_.screenWidth = input_.screenWidth;
      scripted_.screenHeight = input_.screenHeight;
      try {
        scriptPlayer_.fill(frames_, scripted_, locate_);
      } catch (const ScriptError& ex) {
        err_ << "zepholt: " << o_.inputPath << ": " << ex.what() << "\n";
        return false;
      }
      mergeScript(input_, scripted_);
    } else if (source_) {
      if (source_->done() && !limit_) {
        stop = true;
        return true;
      }
      scripted_.screenWidth = input_.screenWidth;
      scripted_.screenHeight = input_.screenHeight;
      scripted_.deltaTime = input_.deltaTime;
      source_->fill(frames_, scripted_);
      mergeScript(input_, scripted_);
    }
    if (recorder_) recorder_->record(frames_, input_);
    return true;
  }

  // Plays, shows and sounds the frame; false when it ends the run (a scene fault, the
  // game's quit, the frame limit).
  bool playFrame() {
    const double cpuStart = cpuSeconds();
    app_.frame(input_);
    backend_.present(app_);
    backend_.playSound(app_);
    ++frames_;
    // Counted up to the picture on screen: a software renderer draws in its own threads
    // while the frame is handed over.
    cpu_ += cpuSeconds() - cpuStart;
    if (!app_.lastSceneError().empty()) {
      fault_ = app_.lastSceneError();
      return false;
    }
    return !(backend_.quitRequested() || (limit_ && frames_ >= limit_));
  }

  // Without a vsync that waits (some drivers ignore it), hold the game's frame rate.
  void holdFrameRate(Clock::time_point frameStart) const {
    const int fps = app_.time().targetFrameRate() > 0 ? app_.time().targetFrameRate() : 60;
    const auto due = frameStart + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(1.0 / fps));
    if (Clock::now() < due) std::this_thread::sleep_until(due);
  }

  const WindowOptions& wo_;
  const RunOptions& o_;
  App& app_;
  SdlBackend& backend_;
  Window& window_;
  Bindings& bindings_;
  InputRecorder* recorder_;
  std::ostream& err_;
  EventTranslator events_;
  ScriptPlayer scriptPlayer_;
  const ScriptPlayer::ElementLocator locate_;
  HeldInputs held_;
  Pad pad_;
  std::unique_ptr<InputSource> source_;
  FrameInput input_, scripted_;
  Clock::time_point last_;
  double cpu_ = 0;
  int frames_ = 0;
  const int limit_;
  std::string fault_;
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
  std::unique_ptr<SdlBackend> backend = openWindow(wo, contentDir, err);
  if (!backend) return 2;
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);

  App app(windowConfig(o, contentDir));
  RunLog log;
  if (!log.open(app, o.logPath, err)) return 2;
  DisplayWatch displayWatch(app.prefs());
  joinWindow(app, *backend, o);
  Bindings bindings = loadBindings(wo, app, err);
  const std::string scene = startScene(app, o, err);
  if (scene.empty()) return 2;

  const bool recording = !o.recordPath.empty();
  InputRecorder recorder;
  if (recording) describeRecording(recorder, o, scene, backend->window());

  WindowLoop loop(wo, app, *backend, bindings, script, recording ? &recorder : nullptr, err);
  if (!loop.play()) return 2;
  // The picture is read back before the sound and the pad are let go.
  RunEnd end;
  end.framesPlayed = loop.frames();
  end.sceneFault = loop.fault();
  end.recorder = recording ? &recorder : nullptr;
  end.source = loop.source();
  end.backendSummary = [&loop](std::ostream& to) { loop.summary(to); };
  const int code = finishRun(app, o, end, log, out, err);
  backend->stopSound();
  return code;
}

}  // namespace zep::sdl
