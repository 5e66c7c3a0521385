/*
 * Turns option text into values, and a set of options into the decisions a run needs: its first
 * scene, its script and its length. The parsers write their results only on success, so a refused
 * value leaves the caller's defaults in place. loadRunInput calls checkInputOptions itself, and
 * framesToRun relies on that check because it divides by the frame time.
 */
#include "backends/runner/run_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>

#include "backends/runner/input_script.h"
#include "engine/app/app.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace zep {

namespace {

// The whole of `t` must be used up, so "12px", "+5" and " 5" are refused while "-5" passes. A
// number too large for int comes back as an error as well.
bool wholeNumber(std::string_view t, int& v) {
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  return r.ec == std::errc() && r.ptr == t.data() + t.size() && !t.empty();
}

void note(App& app, std::ostream& err, const std::string& text) {
  err << "zepholt: " << text << "\n";
  app.log().write("runner: " + text);
}

}  // namespace

std::optional<glm::vec2> elementCentre(App& app, std::string_view path, int w, int h) {
  SceneObject* o = app.findPath(path);
  if (!o) return std::nullopt;
  // An object with both components is located by its image; a text gives its own screen position.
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
  // The first match wins. With "A" and "B" wanted and only "B" present, the note names "A" and "B"
  // is returned; a match on the front entry is silent.
  for (const auto& w : wanted)
    if (app.hasScene(w)) {
      if (w != wanted.front())
        note(app, err,
             "the first screen '" + wanted.front() + "' is not among the scenes; playing '" + w +
                 "' instead");
      return w;
    }
  // Reached when `firstScreens` is unset, returns nothing, or names only absent scenes.
  note(app, err,
       (wanted.empty() ? std::string("no first screen is set")
                       : "the first screen '" + wanted.front() + "' is not among the scenes") +
           "; playing '" + names.front() + "', the first scene by name (choose with --scene)");
  return names.front();
}

bool parseScreenSize(std::string_view text, int& width, int& height, std::string& why) {
  // Splits at the first 'x': "1280x720" gives 1280 and 720, while "1280x720x2" fails because
  // "720x2" is not a whole number.
  const size_t x = text.find('x');
  int w = 0, h = 0;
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
  // Only the first '=' separates, so "a=b=c" gives key "a" and text "b=c". "a=" is valid with an
  // empty text, but an empty key is refused.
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
  // Unlike a text preference, "lives=" is refused here, since an empty string is not a number.
  if (eq == std::string_view::npos || eq == 0 || !wholeNumber(text.substr(eq + 1), v)) {
    why = "expected KEY=INTEGER, got '" + std::string(text) + "'";
    return false;
  }
  out = {std::string(text.substr(0, eq)), v};
  return true;
}

bool checkInputOptions(const RunOptions& o, std::ostream& err) {
  // Written as a negated comparison so that NaN is refused too; isfinite then catches infinity.
  if (!(o.dt > 0) || !std::isfinite(o.dt)) {
    err << "zepholt: --dt must be a positive number of seconds\n";
    return false;
  }
  if (o.inputSource && !o.inputPath.empty()) {
    err << "zepholt: " << o.inputSourceFlag
        << " and --input cannot be used together: it makes the input\n";
    return false;
  }
  return true;
}

// Precedence is frames, then seconds, then an input source, then the script.
int framesToRun(const RunOptions& o, int scriptLastFrame) {
  if (o.frames) return std::max(1, *o.frames);
  if (o.seconds) {
    // A hair of tolerance so that 2 s at 1/60 s is 120 frames, not 121.
    const double n = std::ceil(*o.seconds / static_cast<double>(o.dt) - 1e-6);
    // Clamped while still a double, because casting a value outside int's range is undefined. 1.1
    // s at 0.5 s a frame is 2.2, so 3 frames; 0 s still plays one.
    return static_cast<int>(std::clamp(n, 1.0, 1e9));
  }
  if (o.inputSource) return kSourceFrameLimit;
  // A last event in frame 9 means 10 frames. An empty script's -1 gives 0, which is raised to 1.
  return std::max(1, scriptLastFrame + 1);
}

bool loadRunInput(const RunOptions& o, InputScript& script, std::ostream& err) {
  if (!checkInputOptions(o, err)) return false;
  if (o.inputPath.empty()) return true;
  try {
    // When load throws, the assignment does not happen and `script` stays as it was.
    script = InputScript::load(o.inputPath);
  } catch (const ScriptError& e) {
    err << "zepholt: " << (e.line() > 0 ? o.inputPath + ": " : std::string()) << e.what() << "\n";
    return false;
  }
  return true;
}

void applyStartOptions(App& app, const RunOptions& o) {
  // Tests whether a seed was given, not its value, so a seed of 0 also reseeds.
  if (o.seed) app.random().reseed(*o.seed);
  for (const auto& [key, value] : o.prefStrings) app.prefs().setString(key, value);
  for (const auto& [key, value] : o.prefInts) app.prefs().setInt(key, value);
}

}  // namespace zep
