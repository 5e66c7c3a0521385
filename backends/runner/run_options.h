// What a run is asked to do, whichever backend plays it: the scene, the screen, the
// preference records, the frames, the input (a script, or an InputSource of the caller's),
// the report, the log and the summary — and the value checks the command line shares. The
// runner knows no scene names: the caller says which scenes are the first screen.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/device/device.h"

namespace zep {

class App;
struct FrameInput;

// A player of the caller's own that makes a run's input instead of an input script (the
// game's autopilot, say): asked for each frame's input in order, from frame 0.
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual void fill(int frame, FrameInput& out) = 0;
  // Finished: a run without frames or seconds ends before the next frame.
  virtual bool done() const = 0;
  // What it is, for the recording's header: "the autopilot".
  virtual std::string name() const = 0;
  // Its lines for --summary, each ending in a newline; none by default.
  virtual void summarise(std::ostream& to) const { (void)to; }
};

struct RunOptions {
  std::string scene;  // empty: the first of firstScreens that exists, else the first by name
  // The scenes the game opens with, best first; asked once the preference records are
  // written (the first screen may depend on them). Used when `scene` is empty.
  std::function<std::vector<std::string>(App&)> firstScreens;
  int screenWidth = 1280, screenHeight = 720;
  Platform platform = Platform::Android;
  std::string prefsPath;          // empty: a store in memory only, fresh for each run
  std::optional<int> frames;      // neither: one frame past the script's last event
  std::optional<double> seconds;  // (one frame without a script)
  float dt = 1.0f / 60.0f;        // fixed frame time, seconds
  std::string inputPath;          // input script; empty: none
  std::string reportPath;         // "-": standard output; empty: no report
  std::string locale = "C";       // number format
  std::optional<std::int64_t> seed;
  std::string logPath;  // "-": standard error; empty: kept for the report only
  std::vector<std::pair<std::string, std::string>> prefStrings;  // written before frame 0,
  std::vector<std::pair<std::string, int>> prefInts;             // strings first
  bool summary = false;    // a few human-readable lines at the end (on `err` if the report
                           // goes to `out`)
  std::string contentDir;  // empty: the build's content folder
  // Made once the first scene is loaded: the run's input instead of a script. Without
  // frames or seconds the run lasts until the source is done, at most kSourceFrameLimit
  // frames. `inputSourceFlag` names it in messages ("--autopilot").
  std::function<std::unique_ptr<InputSource>(App&)> inputSource;
  std::string inputSourceFlag = "an input source";
  std::string recordPath;      // write the run's input as an input script; empty: none
  std::string screenshotPath;  // a PNG of the picture last shown, at the end; empty: none
};

constexpr int kSourceFrameLimit = 60 * 60 * 10;

// Value checks shared with the command line; false with `why` set when malformed.
bool parseScreenSize(std::string_view text, int& width, int& height, std::string& why);
bool parsePrefText(std::string_view text, std::pair<std::string, std::string>& out,
                   std::string& why);
bool parsePrefInt(std::string_view text, std::pair<std::string, int>& out, std::string& why);

// The first screen of options.firstScreens that exists; else the first scene by name (said
// on `err`). Empty when there are no scenes.
std::string chooseFirstScene(App& app, const RunOptions& options, std::ostream& err);
// The centre of the screen element (UiImage, else UiText) on the object at `path`.
std::optional<glm::vec2> elementCentre(App& app, std::string_view path, int width, int height);

// The input options go together: false with one message on `err` when they do not (a
// frame time that is not a positive number; an input source beside a script).
bool checkInputOptions(const RunOptions& options, std::ostream& err);

class InputScript;
// The input options checked and the --input script read into `script` (left empty without
// one): false with one message on `err` when either fails.
bool loadRunInput(const RunOptions& options, InputScript& script, std::ostream& err);
// What the command line sets before the first frame: the random seed and the preference
// records.
void applyStartOptions(App& app, const RunOptions& options);

// How many frames a run plays (at least one; for an input source, at most).
int framesToRun(const RunOptions& options, int scriptLastFrame);

}  // namespace zep
