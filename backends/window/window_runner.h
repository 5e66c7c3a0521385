// The game in a window, behind `zepholt` without --headless: the same App, scenes and
// components as the headless runner, with frames timed by the wall clock (vsync on, paced
// to the game's target frame rate), input from the window (and an input script on top of
// it), the picture drawn by the OpenGL renderer and the sound played through OpenAL. It
// plays until the window closes, the game quits, the given number of frames is drawn, or
// the process gets SIGINT or SIGTERM; all of these end with exit 0. A fault the caller can
// fix (no display, a bad option, script or scene) is one message on `err` and exit 2.
#pragma once

#include <iosfwd>
#include <string>

#include "backends/runner/run_options.h"

namespace zep::sdl {

struct WindowOptions {
  // Scene, screen, platform, prefs, frames, input, record, screenshot, locale, seed,
  // summary, log …; a
  // recording plays at the fixed dt, so that the headless runner replays it exactly.
  RunOptions run;
  bool fullscreen = false;
  bool vsync = true;
  bool hidden = false;       // tests: never shown on screen
  std::string bindingsPath;  // empty: the player's own file under the XDG config folder
};

int runWindow(const WindowOptions& options, std::ostream& out, std::ostream& err);

}  // namespace zep::sdl
