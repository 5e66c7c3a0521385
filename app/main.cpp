// The `zepholt` executable: reads the command line and plays the game in a window, or
// headless (--headless): a scripted run that writes a report (README, "The headless
// runner"). Exit 0 after a completed run, 2 for anything to fix.
#include <CLI/CLI.hpp>
#include <cmath>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "backends/headless/headless_runner.h"
#include "backends/window/window_runner.h"
#include "engine/app/app.h"
#include "tools/autopilot.h"
#include "tools/excavator_autopilot.h"

namespace {

// The game opens on its entry screen, in the artwork of the language the player chose
// ("dil" reads exactly "eng" for English; anything else, or nothing, is Turkish). Until
// those scenes exist, the home screen or the level map stands in.
std::vector<std::string> firstScreens(zep::App& app) {
  const bool english = app.prefs().getString("dil") == "eng";
  return {english ? "girissayfasieng" : "girissayfasitr", "anasayfa", "main_menu"};
}

// CLI11's own positive-number check quotes the largest double in its message.
const CLI::Validator kPositive(
    [](std::string& text) -> std::string {
      double v = 0;
      if (!CLI::detail::lexical_cast(text, v) || !(v > 0) || !std::isfinite(v))
        return "expected a positive number, got '" + text + "'";
      return {};
    },
    "POSITIVE");

}  // namespace

int main(int argc, char** argv) {
  // A write past the file-size limit fails as a full disk does (EFBIG) instead of killing
  // the game: the preference store keeps the change in memory and tries again.
  std::signal(SIGXFSZ, SIG_IGN);
  zep::RunOptions o;
  o.firstScreens = firstScreens;
  bool headless = false, fullscreen = false, noVsync = false, autopilot = false, human = false;
  std::string bindings;
  std::string screen = "1280x720", platform = "android";
  std::vector<std::string> prefs, prefInts;
  std::int64_t seed = 0;
  int frames = 0;
  double seconds = 0;

  CLI::App cli{"Zepholt: a truck-driving and parking game"};
  cli.add_flag("--headless", headless,
               "Run without a window: fixed frame time, scripted input, a report");
  cli.add_option("--scene", o.scene, "Scene to load (default: the first screen)");
  cli.add_option("--screen", screen, "Screen size WIDTHxHEIGHT in pixels")->capture_default_str();
  cli.add_option("--platform", platform, "android, ios, desktop or editor-windows")
      ->check(CLI::IsMember({"android", "ios", "desktop", "editor-windows"}))
      ->capture_default_str();
  cli.add_option("--prefs", o.prefsPath,
                 "Preference store file (default: a fresh store in memory)");
  auto* framesOpt =
      cli.add_option("--frames", frames, "Frames to play")->check(CLI::Range(1, 1000000000));
  auto* secondsOpt =
      cli.add_option("--seconds", seconds, "Seconds of frame time to play")->check(kPositive);
  framesOpt->excludes(secondsOpt);
  cli.add_option("--dt", o.dt, "Fixed frame time in seconds")
      ->check(kPositive)
      ->capture_default_str();
  cli.add_option("--input", o.inputPath, "Input script file");
  cli.add_option("--report", o.reportPath, "Write the report to FILE, or - for standard output");
  cli.add_option("--locale", o.locale, "Locale of the number format (C, en_US, de_DE, tr_TR …)")
      ->capture_default_str();
  auto* seedOpt = cli.add_option("--seed", seed, "Seed of the game's random source");
  cli.add_option("--log", o.logPath, "Echo the log to FILE, or - for standard error");
  // One record per flag: "--pref a=1 b" is a mistake to report, not a second record.
  cli.add_option("--pref", prefs,
                 "Preference record KEY=TEXT written before the first frame (repeatable)")
      ->allow_extra_args(false);
  cli.add_option("--pref-int", prefInts,
                 "Preference record KEY=N written before the first frame (repeatable)")
      ->allow_extra_args(false);
  cli.add_flag("--summary", o.summary, "Print a short summary of the run");
  cli.add_option("--content", o.contentDir,
                 "Content folder with scenes/ and prefabs/ (default: the build's)");
  cli.add_flag("--autopilot", autopilot,
               "Drive the level to its goal through the on-screen controls");
  cli.add_flag("--human-driver", human,
               "Drive the level as the reference human driver (slower hands, 0.3 s reactions)")
      ->excludes("--autopilot");
  cli.add_option("--record", o.recordPath, "Write the run's input to FILE as an input script");
  // The window's own options.
  cli.add_flag("--fullscreen", fullscreen, "Window: start full screen (F11 toggles)");
  cli.add_flag("--no-vsync", noVsync, "Window: draw as fast as possible");
  cli.add_option("--bindings", bindings,
                 "Window: key and pad bindings file (default: the player's own, else content's)");
  cli.add_option("--screenshot", o.screenshotPath,
                 "A PNG of the last frame shown (a window run; headless has no picture)");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "zepholt: " << e.what() << "\n"
              << "Run with --help for the options.\n";
    return 2;
  }

  std::string why;
  if (!zep::parseScreenSize(screen, o.screenWidth, o.screenHeight, why)) {
    std::cerr << "zepholt: --screen: " << why << "\n";
    return 2;
  }
  zep::platformFromName(platform, o.platform);
  for (const auto& p : prefs) {
    auto& entry = o.prefStrings.emplace_back();
    if (!zep::parsePrefText(p, entry, why)) {
      std::cerr << "zepholt: --pref: " << why << "\n";
      return 2;
    }
  }
  for (const auto& p : prefInts) {
    auto& entry = o.prefInts.emplace_back();
    if (!zep::parsePrefInt(p, entry, why)) {
      std::cerr << "zepholt: --pref-int: " << why << "\n";
      return 2;
    }
  }
  if (framesOpt->count()) o.frames = frames;
  if (secondsOpt->count()) o.seconds = seconds;
  if (seedOpt->count()) o.seed = seed;
  if (autopilot) zep::useExcavatorOrDrivingAutopilot(o);
  if (human) zep::useHumanDriver(o);

  if (!headless) {
    zep::sdl::WindowOptions w;
    w.run = o;
    w.fullscreen = fullscreen;
    w.vsync = !noVsync;
    w.bindingsPath = bindings;
    return zep::sdl::runWindow(w, std::cout, std::cerr);
  }
  return zep::runHeadless(o, std::cout, std::cerr);
}
