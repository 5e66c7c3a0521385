/*
 * Logs each bridge call and passes posted tasks to a worker thread, with one mutex over the log,
 * the queue and the flags. A task goes from runOnUiThread through tasks_ to uiLoop, on a thread
 * the first post starts. wake_ signals new work or shutdown; idle_ tells waitForUiThread that a
 * task has ended.
 */
#include "engine/device/android_bridge.h"

#include "engine/device/build_threads.h"

namespace zep {

// Tasks still queued run before join() returns, because uiLoop leaves only once the queue is
// empty.
RecordingAndroidBridge::~RecordingAndroidBridge() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (ui_.joinable()) ui_.join();
}

AndroidObject RecordingAndroidBridge::record(std::string what, bool makesObject) {
  std::lock_guard lock(mutex_);
  Call& c = calls_.emplace_back();
  c.what = std::move(what);
  c.thread = std::this_thread::get_id();
  if (makesObject) c.result.id = nextId_++;
  return c.result;
}

AndroidObject RecordingAndroidBridge::staticField(std::string_view className,
                                                  std::string_view field) {
  return record("static " + std::string(className) + "." + std::string(field), true);
}

AndroidObject RecordingAndroidBridge::callObject(AndroidObject target, std::string_view method) {
  return record("#" + std::to_string(target.id) + "." + std::string(method) + "()", true);
}

void RecordingAndroidBridge::callVoid(AndroidObject target, std::string_view method, int argument) {
  record("#" + std::to_string(target.id) + "." + std::string(method) + "(" +
             std::to_string(argument) + ")",
         false);
}

void RecordingAndroidBridge::runOnUiThread(AndroidObject activity, std::function<void()> task) {
  // record() locks mutex_ itself, so it has to finish before this function takes the lock.
  record("#" + std::to_string(activity.id) + ".runOnUiThread", false);
  if (!kBuildHasThreads) {  // a build without threads runs each posted task as it is posted
    task();
    return;
  }
  std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
  if (!ui_.joinable()) ui_ = std::thread([this] { uiLoop(); });
  wake_.notify_one();
}

void RecordingAndroidBridge::uiLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    if (tasks_.empty()) return;  // stopping, with nothing left to run
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    // Keeps waitForUiThread waiting while the queue is empty but its last task still runs.
    running_ = true;
    // Unlocked so that the task can itself call the bridge or post more work without deadlock.
    lock.unlock();
    task();
    lock.lock();
    running_ = false;
    idle_.notify_all();
  }
}

std::vector<RecordingAndroidBridge::Call> RecordingAndroidBridge::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

void RecordingAndroidBridge::waitForUiThread() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return tasks_.empty() && !running_; });
}

}  // namespace zep
