// The campaign's recorded wins (content/replays/level_N.txt, made by the autopilot through
// scripts/make_replays): every level's replay wins with three stars and leaves the records
// a win writes; the levels are no knife-edge (the throttle a frame late still wins), and a
// truck held on the brake runs out of time.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "backends/runner/input_script.h"
#include "game/levelflow/level_manager.h"
#include "scenes/content_scene.h"

namespace scenes_test {
namespace {

constexpr int kLevels = 21;

std::string replayPath(int level) {
  return std::string(ZEPHOLT_CONTENT_DIR) + "/replays/level_" + std::to_string(level) + ".txt";
}

std::string readReplay(int level) {
  std::ifstream in(replayPath(level));
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

RunResult play(int level, const std::string& script, std::optional<int> frames = {}) {
  zep::RunOptions o;
  o.scene = "level_" + std::to_string(level);
  o.frames = frames;
  return runScript(o, script);
}

class Replay : public testing::TestWithParam<int> {};

TEST_P(Replay, WinsWithThreeStarsAndLeavesTheRecordsOfAWin) {
  const int n = GetParam();
  const RunResult r = play(n, readReplay(n));
  ASSERT_EQ(r.code, 0) << r.errors;
  nlohmann::json records = {{"level" + std::to_string(n) + "star", "3"}};
  // No level map ran in this app run, so winning the last level unlocks nothing.
  if (n < kLevels) records["level" + std::to_string(n + 1)] = "unlocked";
  // The first win is the level's best time, in whole seconds.
  const std::string best = "level" + std::to_string(n) + "best";
  ASSERT_TRUE(r.report["prefs"].contains(best));
  EXPECT_GT(r.report["prefs"][best].get<int>(), 0);
  records[best] = r.report["prefs"][best];
  EXPECT_EQ(r.report["prefs"], records);
  EXPECT_EQ(r.field("Level/Results/Stars", "UiImage", "texture"), "Stars_3");
  EXPECT_EQ(r.field("Level/Results/ResultLabel", "UiText", "text"), "Excellent!");
  EXPECT_EQ(r.report["log"], nlohmann::json::array());
}

INSTANTIATE_TEST_SUITE_P(Levels, Replay, testing::Range(1, kLevels + 1),
                         [](const auto& info) { return "level_" + std::to_string(info.param); });

// A replay with the lines of one finger moved `by` frames and `extra` lines (frame, text)
// added, kept in frame order; comments are dropped.
std::string edited(const std::string& replay, int finger, int by,
                   std::vector<std::pair<int, std::string>> extra = {}) {
  std::istringstream in(replay);
  std::vector<std::pair<int, std::string>> lines;
  std::string line;
  const std::regex moved("^(\\d+) (touch " + std::to_string(finger) + " .*)$");
  while (std::getline(in, line)) {
    std::smatch m;
    if (line.empty() || line[0] == '#') continue;
    if (std::regex_match(line, m, moved)) {
      const int frame = std::stoi(m[1]) + by;
      lines.emplace_back(frame, std::to_string(frame) + " " + m[2].str());
    } else {
      lines.emplace_back(std::stoi(line), line);
    }
  }
  for (auto& [frame, text] : extra) lines.emplace_back(frame, std::to_string(frame) + " " + text);
  std::stable_sort(lines.begin(), lines.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string out;
  for (const auto& [frame, text] : lines) out += text + "\n";
  return out;
}

constexpr int kThrottleFinger = 1;  // the autopilot's finger on the gas pedal

TEST(Replays, TheThrottleAFrameLateStillWins) {
  // A bay, identical loads, a zigzag past two barriers, the hardest cargo run.
  // (A replay is played open loop: over a long run into a narrow gate or a trailer's bay
  // the small drift of a late throttle adds up to more than their play; the autopilot
  // itself, steering by what it sees, wins those.)
  for (const int n : {2, 6, 14, 20}) {
    SCOPED_TRACE(n);
    const std::string late = edited(readReplay(n), kThrottleFinger, 1);
    ASSERT_NE(late, readReplay(n));
    const RunResult r = play(n, late, 60 * 60);
    ASSERT_EQ(r.code, 0) << r.errors;
    EXPECT_EQ(r.report["prefs"].value("level" + std::to_string(n + 1), ""), "unlocked")
        << r.field("Level/Results/ResultLabel", "UiText", "text");
  }
}

TEST(Replays, HeldOnTheBrakeTheTruckRunsOutOfTime) {
  // The replay of level 1 with one more finger on the brake from the second frame, when the
  // controls have laid themselves out.
  ContentHarness m("level_1");
  m.h.frame();
  const glm::vec2 brake = m.image("Controls/Brake").screenRect(m.h.width, m.h.height).center();
  const std::string script =
      edited(readReplay(1), kThrottleFinger, 0,
             {{1, "touch 9 began " + std::to_string(brake.x) + " " + std::to_string(brake.y)}});
  const RunResult r = play(1, script, 61 * 60);
  ASSERT_EQ(r.code, 0) << r.errors;
  EXPECT_EQ(r.field("Level/Results/ResultLabel", "UiText", "text"), "Time Out!");
  EXPECT_EQ(r.report["prefs"], nlohmann::json::object());
  EXPECT_LT(r.object("Truck")["position"][2].get<float>(), 1.0f);
}

}  // namespace
}  // namespace scenes_test
