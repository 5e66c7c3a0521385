// The game in a browser tab: the window backend's SDL canvas (WebGL 2), sound and input
// translation (the browser's touches arrive as SDL fingers), with the page's animation
// frames driving the game one frame each instead of a loop of our own — a page must hand
// the browser back its thread between frames. startWeb() loads the first scene and returns;
// the frames follow from the browser. A fault the caller can fix is one message on `err`
// and exit 2, before any frame.
#pragma once

#include <iosfwd>

#include "backends/runner/run_options.h"

namespace zep::web {

int startWeb(const RunOptions& options, std::ostream& err);

}  // namespace zep::web
