// Every value of the game library that lives for one app run is in the static registry,
// so that a new App resets it and the report shows it. The library's own data symbols
// (nm) are the list: what is neither registered nor a program-wide constant (component
// types, registration flags, constant tables) is state a second App would inherit.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <set>
#include <string>

#include "engine/app/app.h"
#include "engine/core/fields.h"
#include "game/ads/debe.h"
#include "game/utilities/disable_system_ui.h"
#include "support/harness.h"

namespace {

std::set<std::string> registeredNames() {
  std::set<std::string> names;
  for (const zep::StaticDesc& s : zep::StaticRegistry::all()) names.insert(s.name);
  return names;
}

// "game::ads::debe::goster" (and "…::levels[abi:cxx11]") as the registry names it:
// "debe.goster".
std::string registryName(std::string symbol) {
  symbol = std::regex_replace(symbol, std::regex(R"(\[abi:\w+\])"), "");
  const size_t member = symbol.rfind("::");
  if (member == std::string::npos) return symbol;
  const size_t owner = symbol.rfind("::", member - 1);
  const size_t from = owner == std::string::npos ? 0 : owner + 2;
  return symbol.substr(from, member - from) + "." + symbol.substr(member + 2);
}

TEST(RunState, EveryStaticOfTheGameIsRegisteredOrConstant) {
  const std::string command =
      "nm -C --defined-only " ZEPHOLT_BINARY_DIR "/game/libzepholt_game.a 2>/dev/null";
  std::FILE* nm = popen(command.c_str(), "r");
  ASSERT_NE(nm, nullptr);
  // Program-wide, set once before main or constant: not run state.
  const std::regex constant(
      R"(^(guard variable|vtable|typeinfo|DW\.ref|std::|zep::|__|nlohmann|glm)|)"
      R"(::staticType\(\)::t$|::zep_(registered|static|click_action)_\d+$|::registered_$|)"
      R"(::k[A-Z]\w*$|::keys\(\)::k$)");
  const std::set<std::string> registered = registeredNames();
  std::set<std::string> unregistered;
  int seen = 0;
  char line[4096];
  while (std::fgets(line, sizeof line, nm)) {
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    // "ADDRESS TYPE NAME": b/B zero-filled data, d/D data, u unique and V/v weak objects.
    const size_t a = text.find(' ');
    if (a == std::string::npos || a + 3 > text.size()) continue;
    if (std::string("bBdDuVv").find(text[a + 1]) == std::string::npos) continue;
    const std::string symbol = text.substr(a + 3);
    if (symbol.rfind("game::", 0) != 0 || std::regex_search(symbol, constant)) continue;
    ++seen;
    if (!registered.count(registryName(symbol))) unregistered.insert(symbol);
  }
  pclose(nm);
  EXPECT_GT(seen, 10) << "nm listed no game statics: is the library where the test looks?";
  std::string list;
  for (const auto& s : unregistered) list += "\n  " + s;
  EXPECT_TRUE(unregistered.empty()) << "run state outside the registry:" << list;
}

TEST(RunState, ASecondAppStartsThePromotionAndTheSystemBarsAfresh) {
  {
    zep::App first(zep::test::testConfig());
    game::ads::debe::goster = 2;
    game::utilities::DisableSystemUI::viewInstance.id = 7;
  }
  zep::App second(zep::test::testConfig());
  EXPECT_EQ(game::ads::debe::goster, 1);
  EXPECT_EQ(game::utilities::DisableSystemUI::viewInstance.id, 0u);
}

}  // namespace
