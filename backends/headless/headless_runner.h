// The scripted headless run behind `zepholt --headless`: builds an App, writes the given
// preference records, loads a scene, plays a number of frames at a fixed frame time with
// input from a script, and writes the report (run_report.h). Every fault the caller can fix
// — a bad option value, script line, scene (the first one or one the game loads during the
// run), or an unwritable report — is one message on `err` and exit code 2; a completed run
// is 0. The runner knows no scene names: the caller says which scenes are the first screen.
#pragma once

#include <iosfwd>

#include "backends/runner/run_options.h"

namespace zep {

int runHeadless(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace zep
