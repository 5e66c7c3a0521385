// The game in a browser tab: the window backend's SDL canvas (WebGL 2), sound and input
// translation (the browser's touches arrive as SDL fingers), with the page's animation
// frames driving the game one frame each instead of a loop of our own — a page must hand
// the browser back its thread between frames. startWeb() loads the first scene and returns;
// the frames follow from the browser. A fault the caller can fix is one message on `err`
// and exit 2, before any frame.
//
// A measuring page gives an input script (run.inputPath): it alone is the input, played at
// the fixed frame time, one script frame per browser frame, for its frames (or run.frames),
// after which the last picture stays. zepholt_report(), exported to the page, is the
// runner's report of the App at any time, as JSON text.
//
// Key bindings: the shipped defaults, replaced whole by the player's own file (bindingsPath,
// which the page keeps in the browser's persistent storage) when it is there and good.
// zepholt_load_bindings(), exported, reads them again while the game runs.
//
// A browser has no Android: the device's bridge records what it is asked (posted tasks run
// as they are posted, the page having no threads); zepholt_android_calls() lists it.
#pragma once

#include <iosfwd>

#include "backends/runner/run_options.h"

namespace zep {
class App;
}

namespace zep::web {

struct WebOptions {
  RunOptions run;
  // Every frame takes run.dt however long the browser's frame was (as a script always does).
  bool fixedFrameTime = false;
  // The promotion feed's server and the connectivity probe's address in place of the
  // build's, for tests and trials against a server of one's own; loopback addresses only,
  // so that a link to the page cannot point a player's game at another site's promotions.
  std::string promotionServer, probeAddress;
  std::string bindingsPath;  // the player's own key bindings file; empty: none
};

int startWeb(const WebOptions& options, std::ostream& err);

// The running page's App, once startWeb has started the frames; null before.
App* runningApp();

}  // namespace zep::web
