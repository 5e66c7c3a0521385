// The real `zepholt --headless` program: it plays a scene from an input script and its
// report shows what the script did; anything the caller has to fix (a script line, an
// option, a scene, one the game loads during the run) ends it with exit 2 and one message.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace {

using nlohmann::json;

// The exit code stays -1 when the command did not end by a normal exit, so it can match neither
// the 0 nor the 2 the tests expect.
struct Outcome {
  int exitCode = -1;
  std::string out, err;
};

// Files of this test only: ctest runs the tests of this program side by side.
std::string tempPath(const std::string& name) {
  // googletest gives the current test only while one is running, so this helper, and those built
  // on it, must be called from a test body and not from a static initializer.
  const auto* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string id = std::string(test->test_suite_name()) + "." + test->name();
  // Names of parameterized tests hold slashes, which would turn into folders:
  // "Cases/HeadlessRunnerRefuses.WithExitTwoAndOneMessage/bad_dt" becomes
  // "Cases_HeadlessRunnerRefuses.WithExitTwoAndOneMessage_bad_dt".
  for (char& c : id)
    if (c == '/') c = '_';
  // A fresh folder per test process keeps runs from other checkouts on the same machine
  // apart; it goes, with everything in it, when the process ends.
  static const zep::test::ScratchDir dir("zepholt_runner");
  // The same name within one test gives the same path again. Tests rely on this to hand one file
  // to several runs, and a later run overwrites what an earlier one left there.
  return (dir / (id + "_" + name)).string();
}

// Creates the missing parent folders first, because an output stream does not make them; content
// folders are built simply by writing scenes into them. An existing file is replaced.
void writeFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string. A test that expects a report still
// notices, since parsing an empty string as JSON throws.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the built program with `args` (no shell quoting needed: the tests use plain paths).
Outcome zepholt(const std::string& args) {
  // Every run in a test uses these same two files. They are read into the returned strings before
  // the next run can truncate them, so an earlier Outcome stays valid.
  const std::string out = tempPath("stdout.txt"), err = tempPath("stderr.txt");
  const std::string command =
      std::string(ZEPHOLT_BINARY_DIR "/app/zepholt ") + args + " >" + out + " 2>" + err;
  // The result is a wait status, not the exit code: on Linux a program that exits with 2 gives 512
  // here, so it has to go through the macros below.
  const int status = std::system(command.c_str());
  Outcome r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = readFile(out);
  r.err = readFile(err);
  return r;
}

// Returns a pointer into the report, so the report must outlive it; the first object with the path
// wins, and null means there is none. Indexing a const json does not add a missing key, so the
// report must have "objects" and each entry a "path".
const json* findObject(const json& report, const std::string& path) {
  for (const json& o : report["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

// Gives the fields of the first InputProbe on the object. Without one it returns a static null
// value, so the reference stays valid, and looking up a field in that const null throws and fails
// the test.
const json& probeFields(const json& object) {
  for (const json& c : object["components"])
    if (c["type"] == "InputProbe") return c["fields"];
  static const json none;
  return none;
}

TEST(HeadlessRunner, ReportShowsWhatTheScriptDidInTheFixtureScene) {
  const std::string script = tempPath("fixture_script.txt");
  // Script points count y from the bottom, GUI rectangles from the top. The GUI button's centre is
  // 20 + 60 / 2 = 50 below the top, so on a 720 high screen the first tap goes to y = 720 - 50 =
  // 670. The second tap names an object and leaves the point to the program.
  writeFile(script,
            "# the fixture's GUI button sits at (20, 20, 200, 60) from the top-left\n"
            "0 tap 100 670\n"
            "3 tap @Canvas/Button      # the screen element's centre\n"
            "6 key a down\n"
            "7 key a up\n"
            "8 text Yük 1\n"
            "10 axis Horizontal 0.5\n");
  const Outcome r =
      zepholt("--headless --scene runner_fixture --input " + script +
              " --report - --summary --screen 1280x720 --pref dil=eng --pref-int carpmak=3");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Searching backwards from position 0 can match only at the very start, so this is a "starts
  // with" test.
  EXPECT_EQ(r.err.rfind("scene runner_fixture: 11 frames", 0), 0u)
      << "beside a report on standard output the summary goes to standard error";
  // Parsing takes the whole of standard output, so a summary line mixed into it would already fail
  // here.
  const json report = json::parse(r.out);

  EXPECT_EQ(report["scene"], "runner_fixture");
  // Frames count from 0 and the last event is in frame 10, so frames 0 to 10 make 11.
  EXPECT_EQ(report["frame"], 11) << "one frame past the script's last event";
  EXPECT_EQ(report["screen"], json::array({1280, 720}));
  // No --platform is given in this run, so this also checks the default.
  EXPECT_EQ(report["platform"], "android");
  EXPECT_EQ(report["scenesLoaded"], json::array({"runner_fixture"}));
  EXPECT_EQ(report["opened"], json::array());
  EXPECT_EQ(report["quit"], false);
  EXPECT_EQ(report["prefs"], (json{{"carpmak", 3}, {"dil", "eng"}})) << "integers as numbers";
  EXPECT_EQ(report["statics"]["LevelManager.gameEnded"], false);

  const json* probe = findObject(report, "Probe");
  ASSERT_NE(probe, nullptr);
  const json& seen = probeFields(*probe);
  EXPECT_EQ(seen["touchesBegan"], 2);
  // Both taps begin a touch, but only the first lies inside the GUI button; the second lands at
  // (640, 180), well away from it.
  EXPECT_EQ(seen["guiClicks"], 1) << "on android the first touch drives the GUI pointer";
  // The centre of the rectangle checked further down: 540 + 200 / 2 = 640 and 140 + 80 / 2 = 180.
  EXPECT_EQ(seen["lastTouch"], json::array({640.0, 180.0})) << "the button's centre";
  EXPECT_EQ(seen["keysDown"], 1);
  EXPECT_EQ(seen["lastKey"], "a");
  EXPECT_EQ(seen["typed"], "Yük 1");
  EXPECT_EQ(seen["axisValue"], 0.5) << "set in frame 10, the last one played";
  EXPECT_EQ(seen["echo"], "Canvas/Title") << "references as paths";

  const json* button = findObject(report, "Canvas/Button");
  ASSERT_NE(button, nullptr);
  // Only the second tap counts here: the first, at x = 100, is left of the button, which spans 540
  // to 740.
  EXPECT_EQ(probeFields(*button)["pointerDowns"], 1);
  EXPECT_EQ((*button)["rect"], json::array({540.0, 140.0, 200.0, 80.0}));
  // The anchor is a fraction of the screen: 0.5 of 1280 and 0.25 of 720 give the point (640, 180),
  // the middle of the 200 by 80 rectangle above.
  EXPECT_EQ((*button)["anchor"], json::array({0.5, 0.25}));
  EXPECT_EQ((*button)["texture"], nullptr);
  EXPECT_EQ((*button)["color"][0], 1.0);

  const json* title = findObject(report, "Canvas/Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ((*title)["text"], "Yük 1") << "the probe echoes typed text into the title";
  EXPECT_EQ((*title)["fontSize"], 24);
  EXPECT_EQ((*title)["rect"], json::array({640.0, 648.0, 0.0, 0.0}));

  ASSERT_EQ(report["gui"].size(), 1u);
  EXPECT_EQ(report["gui"][0]["kind"], "button");
  EXPECT_EQ(report["gui"][0]["text"], "Press");
  // GUI rectangles keep their top-left origin in the report, unlike the rectangles of screen
  // elements, whose y runs up from the bottom.
  EXPECT_EQ(report["gui"][0]["rect"], json::array({20.0, 20.0, 200.0, 60.0}));

  bool logged = false;
  // The log may hold other lines too, so the whole list is searched for an exact match rather than
  // one position being checked.
  for (const json& line : report["log"]) logged |= line == "Probe: typed \"Yük 1\"";
  EXPECT_TRUE(logged) << report["log"].dump();
}

TEST(HeadlessRunner, DesktopRunsTheGuiFromTheMouseOnlyAndSecondsSetTheLength) {
  const std::string script = tempPath("desktop_script.txt");
  // The touch and the mouse click hit the same GUI button at the same point, so the click count
  // tells which of them drove the GUI.
  writeFile(script,
            "0 tap 100 670\n"
            "4 mouse 0 down 100 670\n"
            "5 mouse 0 up 100 670\n");
  const std::string reportFile = tempPath("desktop_report.json");
  const Outcome r = zepholt(
      "--headless --scene runner_fixture --platform desktop --dt 0.05 "
      "--seconds 1 --input " +
      script + " --report " + reportFile);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const json report = json::parse(readFile(reportFile));
  // One second in steps of 0.05 is 20 frames, although the script's last event is in frame 5: the
  // given length decides, not the script.
  EXPECT_EQ(report["frame"], 20);
  // The first frame is at time 0, so the twentieth is at 19 * 0.05 = 0.95. The tolerance allows
  // for rounding in the summed steps.
  EXPECT_NEAR(report["unscaledTime"].get<double>(), 19 * 0.05, 1e-6);
  // One click, from the mouse. If the touch in frame 0 drove the GUI as it does on android, there
  // would be two.
  EXPECT_EQ(probeFields(*findObject(report, "Probe"))["guiClicks"], 1);
}

// One command line the program must refuse. The name becomes part of the test's name, so it must
// be unique and made of letters, digits and underscores.
struct Refusal {
  const char* name;
  const char* script;  // written to the --input file when not null
  const char* args;
  const char* message;  // a part of standard error
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class HeadlessRunnerRefuses : public testing::TestWithParam<Refusal> {};

TEST_P(HeadlessRunnerRefuses, WithExitTwoAndOneMessage) {
  const Refusal& c = GetParam();
  std::string args = std::string("--headless ") + c.args;
  // Null and not empty is what leaves out --input, so a case can name a script path of its own in
  // its arguments, as the missing file and the folder do.
  if (c.script) {
    const std::string script = tempPath("refused_script.txt");
    writeFile(script, c.script);
    args += " --input " + script;
  }
  const Outcome r = zepholt(args);
  EXPECT_EQ(r.exitCode, 2) << r.err;
  EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  // This matters most for the case that asks for its report on standard output: the refusal must
  // leave nothing there that a caller could take for a report.
  EXPECT_EQ(r.out, "") << "no report for a run that never started";
}

// The first case has its bad line third, after a good line and a comment, so it also shows that
// comment lines count in the reported line number. The lambda at the end turns each case's name
// into the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeadlessRunnerRefuses,
    testing::Values(
        Refusal{"bad_script_line", "0 tap 1 2\n# fine so far\n4 tap 1 nowhere\n",
                "--scene runner_fixture --report -",
                "line 3 \"4 tap 1 nowhere\": y 'nowhere' is not a number"},
        Refusal{"tap_on_no_element", "2 tap @Canvas/Nothing\n", "--scene runner_fixture",
                "line 1 \"2 tap @Canvas/Nothing\": no screen element on object 'Canvas/Nothing' "
                "in frame 2"},
        Refusal{"missing_script", nullptr, "--scene runner_fixture --input /nonexistent/s.txt",
                "the input script '/nonexistent/s.txt' cannot be read"},
        Refusal{"script_is_a_folder", nullptr, "--scene runner_fixture --input /",
                "the input script '/' cannot be read"},
        Refusal{"bad_screen", nullptr, "--screen 1280", "--screen: expected WIDTHxHEIGHT"},
        Refusal{"bad_platform", nullptr, "--platform web", "--platform"},
        Refusal{"frames_and_seconds", nullptr, "--frames 3 --seconds 1", "excludes"},
        Refusal{"bad_dt", nullptr, "--dt 0", "--dt"},
        Refusal{"bad_pref_int", nullptr, "--pref-int carpmak=two",
                "--pref-int: expected KEY=INTEGER, got 'carpmak=two'"},
        Refusal{"unknown_option", nullptr, "--turbo", "--turbo"},
        Refusal{"one_record_per_pref", nullptr, "--pref dil=eng carpmak=1",
                "not expected: carpmak=1"},
        Refusal{"unknown_scene", nullptr, "--scene level_99", "there is no scene 'level_99'"},
        Refusal{"autopilot_and_script", "0 tap 1 2\n", "--scene level_1 --autopilot",
                "--autopilot and --input cannot be used together"},
        Refusal{"unwritable_recording", nullptr,
                "--scene runner_fixture --record /nonexistent/folder/r.txt",
                "the recording '/nonexistent/folder/r.txt' cannot be written"},
        // A file that opens but takes nothing: the failure shows only when it is flushed.
        Refusal{"full_log", nullptr, "--scene level_1 --autopilot --frames 2 --log /dev/full",
                "the log file '/dev/full' cannot be written"},
        Refusal{"full_report", nullptr, "--scene runner_fixture --report /dev/full",
                "the report '/dev/full' cannot be written"},
        Refusal{"screenshot_without_a_picture", nullptr,
                "--scene runner_fixture --screenshot /nonexistent/s.png",
                "screenshot: no picture: the headless backend draws nothing"},
        // The script's own bytes are echoed escaped: a terminal's escape sequence shows as
        // text instead of clearing the screen.
        Refusal{"escape_sequence_in_a_line", "0 tap 1 \x1b[2Jnowhere\n", "--scene runner_fixture",
                "line 1 \"0 tap 1 \\u001B[2Jnowhere\": y '\\u001B[2Jnowhere' is not a number"}),
    [](const auto& info) { return std::string(info.param.name); });

// A huge bad line is cut in the message, and no raw control byte reaches standard error.
TEST(HeadlessRunner, AHugeBadScriptLineIsEchoedCutAndEscaped) {
  const std::string script = tempPath("huge_line.txt");
  writeFile(script, "0 tap 1 " + std::string(2u << 20, '\x07') + "\n");
  const Outcome r = zepholt("--headless --scene runner_fixture --input " + script);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_LT(r.err.size(), 4000u) << "not the 2 MB line";
  EXPECT_NE(r.err.find("\\u0007\\u0007"), std::string::npos) << r.err.substr(0, 300);
  // The end of the note that stands in for the part cut away.
  EXPECT_NE(r.err.find("bytes)"), std::string::npos) << r.err.substr(0, 300);
  EXPECT_EQ(r.err.find('\x07'), std::string::npos);
}

// The report on standard output, to a device that is full: the run fails.
TEST(HeadlessRunner, AReportToAFullStandardOutputExitsTwo) {
  const std::string err = tempPath("stderr.txt");
  // Built by hand because the zepholt helper always sends standard output to a file. On Linux
  // every write to /dev/full fails as if the disk had no space left.
  const std::string command =
      std::string(ZEPHOLT_BINARY_DIR "/app/zepholt ") +
      "--headless --scene runner_fixture --frames 2 --report - >/dev/full 2>" + err;
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(readFile(err).find("the report cannot be written"), std::string::npos) << readFile(err);
}

// A write past the file-size limit fails as on a full disk instead of killing the game
// (SIGXFSZ): the run ends as it should and the store keeps what it held.
TEST(HeadlessRunner, AFileSizeLimitFailsWritesWithoutKillingTheRun) {
  const std::string prefs = tempPath("limited.sqlite");
  // The scratch folder is new for each process, but a test repeated within one process would find
  // the store of the round before.
  std::filesystem::remove(prefs);
  // The first run has no limit and puts level2 into the store; the limited run after it tries to
  // add level3, and the last one reads the store back.
  ASSERT_EQ(zepholt("--headless --scene runner_fixture --frames 1 --prefs " + prefs +
                    " --pref-int level2=1")
                .exitCode,
            0);
  // 512 bytes: the store and its WAL are larger.
  const int status = std::system(("ulimit -f 1; " ZEPHOLT_BINARY_DIR "/app/zepholt --headless "
                                  "--scene runner_fixture --frames 1 --prefs " +
                                  prefs + " --pref-int level3=1 >/dev/null 2>&1")
                                     .c_str());
  // The signal can show in two ways: the started process itself is killed, which this catches, or
  // a shell outlives the game and exits with 128 plus the signal's number, which the next check
  // catches.
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The limit belonged to the shell of the run before, so this one opens the same store without
  // it.
  const Outcome next =
      zepholt("--headless --scene runner_fixture --frames 1 --report - --prefs " + prefs);
  ASSERT_EQ(next.exitCode, 0) << next.err;
  const json report = json::parse(next.out);
  EXPECT_EQ(report["prefs"]["level2"], 1);
}

// A content folder of its own, so the cases do not depend on which scenes the game has.
std::string contentWith(const std::string& name,
                        std::initializer_list<std::pair<const char*, const char*>> scenes) {
  const std::string dir = tempPath("content_" + name);
  std::filesystem::remove_all(dir);
  // The scene "broken" becomes scenes/broken.json in the folder. With no scenes given the loop
  // makes no scenes folder at all, and the line below creates the content folder itself.
  for (const auto& [scene, text] : scenes) writeFile(dir + "/scenes/" + scene + ".json", text);
  std::filesystem::create_directories(dir + "/prefabs");
  return dir;
}

TEST(HeadlessRunner, MalformedSceneIsRefusedWithFilePathAndReason) {
  // The text is valid JSON, so the refusal has to come from its content; the message points at the
  // spot by its path inside the document, counting from 0.
  const std::string dir = contentWith(
      "bad", {{"broken", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})"}});
  const Outcome r = zepholt("--headless --scene broken --content " + dir + " --report -");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find(dir + "/scenes/broken.json: /objects/0/components/0/type: unknown "
                             "component type 'Nope'"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.out, "");
}

// A results panel whose "menu" button loads the level map when it is touched.
constexpr const char* kResults = R"({"objects": [
  {"name": "Ad", "active": false},
  {"name": "Menu", "components": [
    {"type": "UiImage"},
    {"type": "oyunskorekrni", "fields": {"tipoBotton": "menu", "reklamgosterr": "Ad"}}]}]})";

TEST(HeadlessRunner, ScenesTheGameLoadsAreReportedAndABadOneEndsTheRun) {
  const std::string script = tempPath("menu_script.txt");
  writeFile(script, "2 tap @Menu\n");
  const std::string reportFile = tempPath("menu_report.json");
  // Both runs share these arguments, which end in "--content " so that each can append its own
  // folder. They also share the report file, which the second run must replace.
  const std::string args = "--headless --scene results --frames 6 --pref-int carpmak=4 --input " +
                           script + " --report " + reportFile + " --content ";

  const std::string good =
      contentWith("menu_good", {{"results", kResults}, {"main_menu", R"({"objects": []})"}});
  Outcome r = zepholt(args + good);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  json report = json::parse(readFile(reportFile));
  EXPECT_EQ(report["scene"], "main_menu");
  EXPECT_EQ(report["scenesLoaded"], json::array({"results", "main_menu"}));
  // The run starts with the counter at 4 from the command line, so a 1 here can only have been set
  // during play.
  EXPECT_EQ(report["prefs"]["carpmak"], 1) << "the menu button resets the attempt counter";
  // The frame count runs on across the scene change: the run still plays the six frames asked for.
  EXPECT_EQ(report["frame"], 6);

  const std::string bad = contentWith(
      "menu_bad", {{"results", kResults}, {"main_menu", R"({"objects": [{"name": 7}]})"}});
  r = zepholt(args + bad);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("frame 2: " + bad +
                       "/scenes/main_menu.json: /objects/0/name: expected a string, got the "
                       "number 7"),
            std::string::npos)
      << r.err;
  // Unlike a refusal before the start, a run that fails on the way still writes its report. Had it
  // not, the file would hold the first run's frame 6 and the next check would fail.
  report = json::parse(readFile(reportFile));
  // Frames 0, 1 and 2 were begun, which makes 3; the tap in frame 2 set off the load.
  EXPECT_EQ(report["frame"], 3) << "the run stops in the frame of the failed load";
  EXPECT_EQ(report["scenesLoaded"], json::array({"results"}));
  EXPECT_TRUE(report["objects"].empty()) << "nothing of the refused scene is there";
}

// One content folder and the scene the program should pick from it when no --scene is given. The
// scenes are written without objects, since only the choice between their names matters.
struct FirstScreen {
  const char* name;
  const char* args;
  std::vector<std::string> scenes;
  const char* played;
  const char* note;  // a part of standard error, or "" for none
};

void PrintTo(const FirstScreen& c, std::ostream* os) { *os << c.name; }

class HeadlessRunnerFirstScreen : public testing::TestWithParam<FirstScreen> {};

TEST_P(HeadlessRunnerFirstScreen, IsTheEntryScreenInThePlayersLanguageOrSaysWhatItPlays) {
  const FirstScreen& c = GetParam();
  const std::string dir = tempPath(std::string("content_first_") + c.name);
  std::filesystem::remove_all(dir);
  for (const std::string& s : c.scenes)
    writeFile(dir + "/scenes/" + s + ".json", R"({"objects": []})");
  const Outcome r =
      zepholt(std::string("--headless --seconds 5 --summary --content ") + dir + " " + c.args);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The summary starts with "scene NAME:", so everything before the first colon names the scene
  // played. No report takes standard output here, so the summary goes there.
  EXPECT_EQ(r.out.substr(0, r.out.find(':')), std::string("scene ") + c.played) << r.out;
  // No --dt is given, so the default step applies: 5 seconds in 300 frames is 60 frames a second.
  EXPECT_NE(r.out.find("300 frames"), std::string::npos) << r.out;
  // A case without a note demands an empty standard error, so an unexpected warning fails it too.
  if (*c.note)
    EXPECT_NE(r.err.find(c.note), std::string::npos) << r.err;
  else
    EXPECT_EQ(r.err, "");
}

// The lists are ordered so that a wrong rule shows: "girissayfasieng" stands before the Turkish
// screen that must win, "aaa" sorts before the "anasayfa" that must be preferred to it, and "zzz"
// is listed before the "aaa" that comes first by name.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeadlessRunnerFirstScreen,
    testing::Values(
        FirstScreen{
            "turkish", "", {"girissayfasieng", "girissayfasitr", "anasayfa"}, "girissayfasitr", ""},
        FirstScreen{"english",
                    "--pref dil=eng",
                    {"girissayfasieng", "girissayfasitr"},
                    "girissayfasieng",
                    ""},
        FirstScreen{"home_stands_in",
                    "",
                    {"anasayfa", "aaa"},
                    "anasayfa",
                    "the first screen 'girissayfasitr' is not among the scenes; playing "
                    "'anasayfa' instead"},
        FirstScreen{"first_by_name",
                    "",
                    {"zzz", "aaa"},
                    "aaa",
                    "playing 'aaa', the first scene by name (choose with --scene)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HeadlessRunner, NoSceneAtAllIsRefused) {
  // The folder exists but holds only an empty prefabs folder, so the refusal is about missing
  // scenes and not about a missing content folder.
  const std::string dir = contentWith("empty", {});
  const Outcome r = zepholt("--headless --content " + dir);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("there is no scene to play"), std::string::npos) << r.err;
}

}  // namespace
