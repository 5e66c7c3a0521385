// The two ends of a run, the same for every backend. At the start, RunLog opens the log
// file of --log FILE (everything written so far, then every line as it is written). At
// the end, finishRun writes, in order: the screenshot, the recording of the run's input,
// the report, the summary (on standard error when the report takes standard output, so
// that the report stays one JSON document) and the log's last line; and it decides the exit
// code: 0 for a completed run, 2 for anything the caller can fix — a file among these that
// cannot be written, or a scene the game could not load during the run.
#pragma once

#include <cstdio>
#include <functional>
#include <iosfwd>
#include <string>

#include "backends/runner/run_options.h"

namespace zep {

class App;
class InputRecorder;

class RunLog {
 public:
  RunLog() = default;
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;
  ~RunLog();

  // Echoes the App's log into `path` ("-" and empty are not files: the App's own config
  // echoes to standard error); false with a message on `err` when it cannot be opened.
  bool open(App& app, const std::string& path, std::ostream& err);
  // Stops the echo and closes the file; false when a line could not be written.
  bool close();

 private:
  App* app_ = nullptr;
  std::FILE* file_ = nullptr;
};

// What a backend knows at the end of its run.
struct RunEnd {
  int framesPlayed = 0;
  std::string sceneFault;                   // a scene the game asked for and could not have
  const InputRecorder* recorder = nullptr;  // saved to options.recordPath when set
  const InputSource* source = nullptr;      // its lines join the summary
  // The backend's own summary lines (frame cost, memory …), after the common ones.
  std::function<void(std::ostream&)> backendSummary;
};

int finishRun(App& app, const RunOptions& options, const RunEnd& end, RunLog& log,
              std::ostream& out, std::ostream& err);

}  // namespace zep
