// The `zepholt` program in a window under the test display: a played run recorded and
// replayed headless to the same end, and a window stopped mid-level that exits cleanly and
// leaves its preference file whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "render_fixture.h"
#include "support/other_process.h"

namespace {

namespace fs = std::filesystem;

struct TempDir {
  fs::path path =
      fs::temp_directory_path() / ("zep_window_" + std::to_string(getpid()) + "_" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  TempDir() { fs::create_directories(path); }
  ~TempDir() { fs::remove_all(path); }
  std::string operator/(const char* name) const { return (path / name).string(); }
};

int run(const std::string& args, const std::string& errFile) {
  const std::string command =
      std::string(ZEPHOLT_BINARY_DIR "/app/zepholt ") + args + " >/dev/null 2>" + errFile;
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string slurp(const std::string& path) {
  std::ifstream f(path);
  return {std::istreambuf_iterator<char>(f), {}};
}

TEST(WindowRun, ARecordedWindowRunReplaysHeadlessToTheSameEnd) {
  REQUIRE_DISPLAY();
  TempDir dir;
  // Gas held for a second, a gear up, then coasting: the truck ends somewhere else.
  // (291, 32): the gas pedal on a 320x240 screen.
  std::ofstream(dir / "play.txt") << "0 hold 0 291 32 60\n70 tap @Controls/GearUp\n";
  const std::string common = " --scene level_1 --screen 320x240 --frames 100 --seed 7";
  ASSERT_EQ(run("--no-vsync --input " + dir / "play.txt" + " --record " + dir / "rec.txt" +
                    " --report " + dir / "window.json" + " --prefs " + dir / "w.sqlite" + common,
                dir / "err1"),
            0)
      << slurp(dir / "err1");
  const std::string recording = slurp(dir / "rec.txt");
  EXPECT_NE(recording.find("screen 320x240, platform android, seed 7"), std::string::npos)
      << recording;
  ASSERT_EQ(run("--headless --input " + dir / "rec.txt" + " --report " + dir / "headless.json" +
                    " --prefs " + dir / "h.sqlite" + common,
                dir / "err2"),
            0)
      << slurp(dir / "err2");
  const auto window = nlohmann::json::parse(slurp(dir / "window.json"));
  const auto headless = nlohmann::json::parse(slurp(dir / "headless.json"));
  EXPECT_EQ(window["prefs"], headless["prefs"]);
  ASSERT_EQ(window["objects"].size(), headless["objects"].size());
  int compared = 0;
  for (size_t i = 0; i < window["objects"].size(); ++i) {
    const auto &a = window["objects"][i], &b = headless["objects"][i];
    ASSERT_EQ(a["path"], b["path"]);
    EXPECT_EQ(a["position"], b["position"]) << a["path"];
    EXPECT_EQ(a["euler"], b["euler"]) << a["path"];
    ++compared;
  }
  EXPECT_GT(compared, 10);
  // And the truck did move, so the comparison means something.
  for (const auto& o : window["objects"]) {
    if (o["path"] != "Truck") continue;
    EXPECT_GT(std::abs(o["position"][2].get<double>()), 0.5) << o["position"];
  }
}

// The end of a window run is the headless one's: a report on standard output stays one JSON
// document with the summary beside it on standard error, and --log FILE gets the log (here
// the autopilot's line: it drives in a window too).
TEST(WindowRun, EndsItsRunAsTheHeadlessRunnerDoes) {
  REQUIRE_DISPLAY();
  TempDir dir;
  const std::string command =
      std::string(ZEPHOLT_BINARY_DIR "/app/zepholt ") +
      "--no-vsync --scene level_1 --autopilot --screen 320x240 --frames 3 --prefs " +
      dir / "p.sqlite" + " --report - --summary --log " + dir / "log.txt" + " >" + dir / "out" +
      " 2>" + dir / "err";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << slurp(dir / "err");
  const auto report = nlohmann::json::parse(slurp(dir / "out"));  // throws on mixed text
  EXPECT_EQ(report["frame"], 3);
  const std::string err = slurp(dir / "err");
  EXPECT_NE(err.find("scene level_1: 3 frames"), std::string::npos) << err;
  EXPECT_NE(err.find("3 frames drawn"), std::string::npos) << err;
  EXPECT_NE(err.find("autopilot: "), std::string::npos) << err;
  const std::string log = slurp(dir / "log.txt");
  ASSERT_FALSE(report["log"].empty());
  EXPECT_NE(log.find(report["log"].back().get<std::string>()), std::string::npos) << log;
  EXPECT_NE(log.find("autopilot: "), std::string::npos) << log;
}

TEST(WindowRun, AWindowStoppedMidLevelExitsCleanlyAndKeepsItsPreferencesWhole) {
  REQUIRE_DISPLAY();
  TempDir dir;
  const std::string prefs = dir / "prefs.sqlite";
  const std::string log = dir / "log.txt";
  const pid_t child = fork();
  if (child == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    execl(ZEPHOLT_BINARY_DIR "/app/zepholt", "zepholt", "--scene", "level_1", "--screen", "320x240",
          "--prefs", prefs.c_str(), "--log", log.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Wait until the window has opened its store, give it a few frames, then stop it as a
  // desktop would.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!fs::exists(prefs) && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(kill(child, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  zep::Log reopenLog;
  const auto store = zep::PrefStore::open(prefs, reopenLog);
  EXPECT_EQ(store->path(), prefs) << "the file serves as it was left";
  for (const auto& line : reopenLog.lines())
    EXPECT_EQ(line.find("aside"), std::string::npos) << line;
}

// Whether process pid has the file open.
bool holds(pid_t pid, const std::string& file) {
  std::error_code ec;
  for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec))
    if (fs::read_symlink(fd.path(), ec) == fs::path(file)) return true;
  return false;
}

// A window whose change waits on another process's lock, ended by `end` (which returns
// once the end is under way); the lock goes 300 ms later. The change reaches the file.
struct LockedWindowRun {
  TempDir& dir;
  std::string prefs = dir / "prefs.sqlite";
  std::string log = dir / "log.txt";
  pid_t child = -1;

  explicit LockedWindowRun(TempDir& d) : dir(d) {
    {
      zep::Log quiet;
      zep::PrefStore::open(prefs, quiet)->setInt("level2", 1);
    }
  }
  // Starts the window under the lock, waits until its change is waiting, ends it, frees the
  // lock; returns the exit status.
  int run(const std::function<void()>& end, const char* display = nullptr) {
    zep::test::LockHolder other(prefs);
    if (!other.held()) return -2;
    child = fork();
    if (child == 0) {
      std::freopen("/dev/null", "w", stdout);
      std::freopen("/dev/null", "w", stderr);
      if (display) setenv("DISPLAY", display, 1);
      execl(ZEPHOLT_BINARY_DIR "/app/zepholt", "zepholt", "--scene", "level_1", "--screen",
            "320x240", "--prefs", prefs.c_str(), "--log", log.c_str(), "--pref-int", "level3=1",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    // The store is open once the program holds the file; its first frames follow.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!holds(child, prefs) && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    end();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other.release();
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  }
  int stored(const char* key) {
    zep::Log quiet;
    return zep::PrefStore::open(prefs, quiet)->getInt(key, -1);
  }
};

// Hang-up (the terminal closed) and quit from the keyboard end the game as an interrupt
// does: the loop stops, the store waits out the other process's lock, the run exits 0.
TEST(WindowRun, EveryStopSignalEndsTheRunAndKeepsTheWaitingChange) {
  REQUIRE_DISPLAY();
  for (int sig : {SIGHUP, SIGQUIT, SIGTERM}) {
    TempDir dir;
    LockedWindowRun w(dir);
    EXPECT_EQ(w.run([&] { kill(w.child, sig); }), 0) << strsignal(sig) << "\n" << slurp(w.log);
    EXPECT_EQ(w.stored("level3"), 1) << strsignal(sig);
    EXPECT_EQ(w.stored("level2"), 1);
  }
  // SIGXFSZ (a write past the file-size limit) is ignored: the run goes on until stopped.
  TempDir dir;
  LockedWindowRun w(dir);
  bool alive = false;
  EXPECT_EQ(w.run([&] {
    kill(w.child, SIGXFSZ);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    alive = waitpid(w.child, nullptr, WNOHANG) == 0;
    kill(w.child, SIGTERM);
  }),
            0);
  EXPECT_TRUE(alive) << "SIGXFSZ ended the game";
  EXPECT_EQ(w.stored("level3"), 1);
}

// The X server going away mid-run: the store writes what waits before the program ends.
TEST(WindowRun, LosingTheDisplayWritesTheWaitingChangeBeforeExit) {
  REQUIRE_DISPLAY();
  TempDir dir;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t server = fork();
  if (server == 0) {
    close(ready[0]);
    std::freopen("/dev/null", "w", stderr);
    const std::string fd = std::to_string(ready[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten",
           "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ready[1]);
  std::string number;
  char c;
  while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
  close(ready[0]);
  ASSERT_FALSE(number.empty()) << "Xvfb did not start";
  const std::string display = ":" + number;
  LockedWindowRun w(dir);
  const int status = w.run(
      [&] {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
      },
      display.c_str());
  EXPECT_EQ(status, 1) << slurp(w.log);
  EXPECT_EQ(w.stored("level3"), 1) << slurp(w.log);
}

}  // namespace
