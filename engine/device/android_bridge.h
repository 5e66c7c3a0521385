// The bridge to Android's own objects: read a static field of a platform class, call a
// method on a platform object (with no argument and an object result, or with one integer),
// and post a task to the activity's UI thread. Objects are opaque handles; 0 is none.
//
// Off Android (desktop, headless, tests) the App's device holds a RecordingAndroidBridge:
// it answers with fresh handles, records every call with the thread it came from, and runs
// posted tasks one after the other on a second thread of its own, as Android's UI thread
// would run them (a build without threads, the browser's, runs each as it is posted).
// Nothing Android-only is compiled on the desktop.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace zep {

struct AndroidObject {
  std::uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const AndroidObject&) const = default;
};

// The engine's player activity class, whose static field "currentActivity" is the running
// activity.
inline constexpr std::string_view kAndroidPlayerClass = "com.zepholt.engine.PlayerActivity";

class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;
  virtual AndroidObject staticField(std::string_view className, std::string_view field) = 0;
  virtual AndroidObject callObject(AndroidObject target, std::string_view method) = 0;
  virtual void callVoid(AndroidObject target, std::string_view method, int argument) = 0;
  virtual void runOnUiThread(AndroidObject activity, std::function<void()> task) = 0;
};

class RecordingAndroidBridge : public AndroidBridge {
 public:
  struct Call {
    std::string what;  // "static CLASS.FIELD", "#ID.METHOD()", "#ID.METHOD(N)", "#ID.runOnUiThread"
    AndroidObject result;
    std::thread::id thread;
  };

  ~RecordingAndroidBridge() override;

  AndroidObject staticField(std::string_view className, std::string_view field) override;
  AndroidObject callObject(AndroidObject target, std::string_view method) override;
  void callVoid(AndroidObject target, std::string_view method, int argument) override;
  void runOnUiThread(AndroidObject activity, std::function<void()> task) override;

  std::vector<Call> calls() const;
  // Blocks until every task posted so far has run.
  void waitForUiThread();

 private:
  AndroidObject record(std::string what, bool makesObject);
  void uiLoop();

  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::vector<Call> calls_;
  std::deque<std::function<void()>> tasks_;
  bool running_ = false, stopping_ = false;
  std::uint32_t nextId_ = 1;
  std::thread ui_;
};

}  // namespace zep
