/*
 * Mirrors the App's log into a file while a run plays, then turns the end of the run into output
 * files, messages and an exit code. A non-null `file_` means the echo is on, and `app_` is only
 * used while it is. finishRun expects a log that may still be open and closes it after the other
 * writers, so lines logged while they work still reach the file.
 */
#include "backends/runner/run_end.h"

#include <ostream>

#include "backends/runner/input_recorder.h"
#include "backends/runner/run_report.h"
#include "engine/app/app.h"
#include "engine/render/png_encode.h"

namespace zep {

// Covers a run that leaves before finishRun. After an earlier close `file_` is null and this does
// nothing; otherwise the App must still be alive here.
RunLog::~RunLog() { close(); }

bool RunLog::open(App& app, const std::string& path, std::ostream& err) {
  // No file is opened, so `file_` stays null and close later reports success.
  if (path.empty() || path == "-") return true;
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    err << "zepholt: the log file '" << path << "' cannot be written\n";
    return false;
  }
  app_ = &app;
  // Kept lines are copied before the echo starts, so the file has them in log order.
  for (const auto& line : app.log().lines()) std::fprintf(file_, "%s\n", line.c_str());
  app.log().echoTo(file_);
  return true;
}

bool RunLog::close() {
  if (!file_) return true;
  // The echo must stop first, or the next log line would be written to a closed FILE.
  app_->log().echoTo(nullptr);
  // The error flag has to be read before fclose ends the stream. fclose flushes what is still
  // buffered and can fail by itself, so both results count.
  const bool written = std::ferror(file_) == 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  return written && closed;
}

namespace {

void writeSummary(App& app, const RunEnd& end, std::ostream& to) {
  to << "scene " << app.sceneName() << ": " << app.time().frameCount() << " frames, "
     << app.numberFormat().format(static_cast<float>(app.time().unscaledTime())) << " s\n";
  to << "scenes loaded:";
  for (const auto& n : app.scenesLoaded()) to << " " << n;
  to << "\n" << app.log().written() << " log lines";
  const std::vector<std::string> kept = app.log().lines();
  if (!kept.empty()) to << ", last: " << kept.back();
  to << "\n";
  if (end.backendSummary) end.backendSummary(to);
  if (app.device().quitRequested()) to << "the game quit\n";
  if (end.source) end.source->summarise(to);
}

}  // namespace

int finishRun(App& app, const RunOptions& o, const RunEnd& end, RunLog& log, std::ostream& out,
              std::ostream& err) {
  // Every file is attempted even after one has failed: each failure is its own message.
  bool fixable = false;
  if (!o.screenshotPath.empty()) {
    Image picture;
    std::string why;
    // savePng runs only after a successful read, and `why` comes from whichever step failed.
    if (!app.backend().readScreen(picture, why) || !savePng(picture, o.screenshotPath, why)) {
      err << "zepholt: screenshot: " << why << "\n";
      fixable = true;
    }
  }
  if (end.recorder && !o.recordPath.empty()) {
    std::string why;
    if (!end.recorder->save(o.recordPath, why)) {
      err << "zepholt: " << why << "\n";
      fixable = true;
    }
  }
  if (!o.reportPath.empty() && !writeRunReport(app, o.reportPath, out, err)) fixable = true;
  if (o.summary) writeSummary(app, end, o.reportPath == "-" ? err : out);
  if (!log.close()) {
    err << "zepholt: the log file '" << o.logPath << "' cannot be written\n";
    fixable = true;
  }
  if (!end.sceneFault.empty()) {
    // Frames count from 0: after 120 played frames the message names frame 119.
    err << "zepholt: frame " << (end.framesPlayed - 1) << ": " << end.sceneFault << "\n";
    fixable = true;
  }
  return fixable ? 2 : 0;
}

}  // namespace zep
