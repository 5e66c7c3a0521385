// The browser's `zepholt`: the page passes its query as arguments (--scene NAME,
// --platform NAME, --screen WxH, --seed N, --prefs FILE, --bindings FILE, --input FILE,
// --frames N, --fixed, --promotion-server URL, --probe-address URL); the game then plays in
// the page's canvas.
#include <emscripten.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "backends/web/web_runner.h"
#include "engine/app/app.h"
#include "game/utilities/disable_system_ui.h"

namespace {

// The entry screen in the language the player chose, as in the desktop program.
std::vector<std::string> firstScreens(zep::App& app) {
  const bool english = app.prefs().getString("dil") == "eng";
  return {english ? "girissayfasieng" : "girissayfasitr", "anasayfa", "main_menu"};
}

}  // namespace

// The page's first touch asks the browser for the whole screen; the game then asks for it
// as on Android too, hiding the system bars through its Android bridge (a page that plays
// another platform asks nothing). The browser's bridge only records the calls.
extern "C" EMSCRIPTEN_KEEPALIVE void zepholt_full_screen() {
  if (zep::App* app = zep::web::runningApp()) game::utilities::DisableSystemUI::DisableNavUI(*app);
}

int main(int argc, char** argv) {
  zep::web::WebOptions wo;
  zep::RunOptions& o = wo.run;
  o.firstScreens = firstScreens;
  std::string why;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--fixed") {
      wo.fixedFrameTime = true;
      continue;
    }
    if (i + 1 >= argc) {
      std::cerr << "zepholt: " << flag << " needs a value\n";
      return 2;
    }
    const std::string value = argv[++i];
    if (flag == "--scene") {
      o.scene = value;
    } else if (flag == "--platform") {
      if (!zep::platformFromName(value, o.platform)) {
        std::cerr << "zepholt: --platform: unknown platform '" << value << "'\n";
        return 2;
      }
    } else if (flag == "--screen") {
      if (!zep::parseScreenSize(value, o.screenWidth, o.screenHeight, why)) {
        std::cerr << "zepholt: --screen: " << why << "\n";
        return 2;
      }
    } else if (flag == "--seed") {
      o.seed = std::strtoll(value.c_str(), nullptr, 10);
    } else if (flag == "--prefs") {
      o.prefsPath = value;
    } else if (flag == "--bindings") {
      wo.bindingsPath = value;
    } else if (flag == "--promotion-server") {
      wo.promotionServer = value;
    } else if (flag == "--probe-address") {
      wo.probeAddress = value;
    } else if (flag == "--input") {
      o.inputPath = value;
    } else if (flag == "--frames") {
      char* end = nullptr;
      const long n = std::strtol(value.c_str(), &end, 10);
      if (end == value.c_str() || *end || n < 1 || n > 100000000) {
        std::cerr << "zepholt: --frames: '" << value << "' is not a number of frames\n";
        return 2;
      }
      o.frames = static_cast<int>(n);
    } else {
      std::cerr << "zepholt: unknown option " << flag << "\n";
      return 2;
    }
  }
  return zep::web::startWeb(wo, std::cerr);
}
