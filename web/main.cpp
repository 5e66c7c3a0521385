// The browser's `zepholt`: the page passes its query as arguments (--scene NAME,
// --platform NAME, --screen WxH, --seed N); the game then plays in the page's canvas.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "backends/web/web_runner.h"
#include "engine/app/app.h"

namespace {

// The entry screen in the language the player chose, as in the desktop program.
std::vector<std::string> firstScreens(zep::App& app) {
  const bool english = app.prefs().getString("dil") == "eng";
  return {english ? "girissayfasieng" : "girissayfasitr", "anasayfa", "main_menu"};
}

}  // namespace

int main(int argc, char** argv) {
  zep::RunOptions o;
  o.firstScreens = firstScreens;
  std::string why;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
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
    } else {
      std::cerr << "zepholt: unknown option " << flag << "\n";
      return 2;
    }
  }
  return zep::web::startWeb(o, std::cerr);
}
