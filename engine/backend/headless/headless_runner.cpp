/*
 * Plays one scene for a bounded number of frames without a window and returns 0, or 2 when an
 * option, file, scene or script fails. runHeadless() checks the options, builds the App, loads the
 * scene, then gives app.frame() one FrameInput per frame, filled by a script or by an input
 * source. The recording, report and summary follow the loop. The parse functions set their results
 * only on success and otherwise explain the refusal in `why`.
 */
#include "engine/backend/headless/headless_runner.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <ostream>

#include "engine/app/app.h"
#include "engine/backend/headless/input_probe.h"
#include "engine/backend/headless/input_recorder.h"
#include "engine/backend/headless/input_script.h"
#include "engine/backend/headless/run_report.h"
#include "engine/scene_io/scene_loader.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

#ifndef ZEPHOLT_CONTENT_DIR
#define ZEPHOLT_CONTENT_DIR "content"
#endif

namespace zep {

namespace {

// The end-pointer test refuses trailing text: "12" passes, "12px" does not. A leading space or
// plus sign and a value too big for an int fail as well. `v` may already hold 12 after "12px" is
// refused, so callers parse into locals.
bool wholeNumber(std::string_view t, int& v) {
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  return r.ec == std::errc() && r.ptr == t.data() + t.size() && !t.empty();
}

void note(App& app, std::ostream& err, const std::string& text) {
  err << "zepholt: " << text << "\n";
  app.log().write("runner: " + text);
}

}  // namespace

// An image wins over a text on the same object. Text yields its screen position rather than the
// centre of a measured box. An unknown path, or an object with neither component, gives nullopt.
std::optional<glm::vec2> elementCentre(App& app, std::string_view path, int w, int h) {
  SceneObject* o = app.findPath(path);
  if (!o) return std::nullopt;
  if (const auto* image = o->getComponent<UiImage>()) return image->screenRect(w, h).center();
  if (const auto* text = o->getComponent<UiText>()) return text->screenPosition(w, h);
  return std::nullopt;
}

// Said on `err` and in the log so that a run never silently plays something else.
std::string chooseFirstScene(App& app, const RunOptions& o, std::ostream& err) {
  const std::vector<std::string> names = app.sceneNames();
  if (names.empty()) return {};
  const std::vector<std::string> wanted =
      o.firstScreens ? o.firstScreens(app) : std::vector<std::string>{};
  for (const auto& w : wanted)
    if (app.hasScene(w)) {
      // Silent when the first choice is found; a note is written only when a later name in the
      // list has to stand in for it.
      if (w != wanted.front())
        note(app, err,
             "the first screen '" + wanted.front() + "' is not among the scenes; playing '" + w +
                 "' instead");
      return w;
    }
  // The emptiness test must come before `wanted.front()`, which is undefined on an empty vector.
  note(app, err,
       (wanted.empty() ? std::string("no first screen is set")
                       : "the first screen '" + wanted.front() + "' is not among the scenes") +
           "; playing '" + names.front() + "', the first scene by name (choose with --scene)");
  return names.front();
}

bool parseScreenSize(std::string_view text, int& width, int& height, std::string& why) {
  const size_t x = text.find('x');
  int w = 0, h = 0;
  // The split is at the first 'x', so "1280x720x2" leaves "720x2" for the height and is refused.
  // The npos test comes first because npos + 1 would wrap to 0 and parse the whole text as the
  // height.
  if (x == std::string_view::npos || !wholeNumber(text.substr(0, x), w) ||
      !wholeNumber(text.substr(x + 1), h)) {
    why = "expected WIDTHxHEIGHT in pixels (1280x720), got '" + std::string(text) + "'";
    return false;
  }
  if (w < 1 || h < 1 || w > 16384 || h > 16384) {
    why = "a screen is 1..16384 pixels each way, got '" + std::string(text) + "'";
    return false;
  }
  width = w;
  height = h;
  return true;
}

bool parsePrefText(std::string_view text, std::pair<std::string, std::string>& out,
                   std::string& why) {
  // Only the first '=' divides: "a=b=c" gives key "a" and text "b=c". "a=" is a valid empty text,
  // while "=b" has no key and is refused.
  const size_t eq = text.find('=');
  if (eq == std::string_view::npos || eq == 0) {
    why = "expected KEY=TEXT, got '" + std::string(text) + "'";
    return false;
  }
  out = {std::string(text.substr(0, eq)), std::string(text.substr(eq + 1))};
  return true;
}

bool parsePrefInt(std::string_view text, std::pair<std::string, int>& out, std::string& why) {
  const size_t eq = text.find('=');
  int v = 0;
  // Unlike a text preference, "lives=" is refused here, since wholeNumber() rejects an empty
  // value.
  if (eq == std::string_view::npos || eq == 0 || !wholeNumber(text.substr(eq + 1), v)) {
    why = "expected KEY=INTEGER, got '" + std::string(text) + "'";
    return false;
  }
  out = {std::string(text.substr(0, eq)), v};
  return true;
}

// An explicit frame count beats seconds, which beat the input source, which beats the script.
// Script frames count from 0, so a last frame of 9 needs 10 frames.
int framesToRun(const RunOptions& o, int scriptLastFrame) {
  if (o.frames) return std::max(1, *o.frames);
  if (o.seconds) {
    // A hair of tolerance so that 2 s at 1/60 s is 120 frames, not 121.
    const double n = std::ceil(*o.seconds / static_cast<double>(o.dt) - 1e-6);
    // Clamped while still a double, because converting a value outside int's range is undefined.
    return static_cast<int>(std::clamp(n, 1.0, 1e9));
  }
  // An upper bound only: the loop in runHeadless() leaves earlier once the source says it is done.
  if (o.inputSource) return kSourceFrameLimit;
  return std::max(1, scriptLastFrame + 1);
}

int runHeadless(const RunOptions& o, std::ostream& out, std::ostream& err) {
  // Written as a negated comparison so that NaN is refused too; infinity passes it and is caught
  // by isfinite().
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
  // AppConfig takes an empty path to mean the player's default store, so without a path the run
  // must switch to memory.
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
    // Lines logged while the App was being built are copied first; echoing starts after them, so
    // the file keeps their order and repeats none.
    for (const auto& line : app.log().lines()) std::fprintf(logFile, "%s\n", line.c_str());
    app.log().echoTo(logFile);
  }
  // Declared after `app`, so it is destroyed before it on each return below: the log lets go of
  // the file before it closes, and the App's own teardown cannot write to a closed file.
  struct CloseLog {
    App& app;
    std::FILE* f;
    ~CloseLog() {
      if (!f) return;
      app.log().echoTo(nullptr);
      std::fclose(f);
    }
  } closeLog{app, logFile};

  // Seed and preferences go in before the scene loads, so that components waking in it already see
  // them.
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
  // Looked up anew on each call, so a script that names an element gets its place in the scene as
  // it stands before that frame.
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
      // With a set number of frames or seconds the run keeps its full length even after the source
      // is done.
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
    // Recorded before the frame runs, so the file also holds the input of a frame that quits or
    // fails.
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
  // Reported last, so that the recording, report and summary of what was played are written first.
  if (!sceneFault.empty()) {
    err << "zepholt: frame " << (app.time().frameCount() - 1) << ": " << sceneFault << "\n";
    return 2;
  }
  return 0;
}

}  // namespace zep
