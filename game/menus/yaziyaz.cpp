#include "game/menus/yaziyaz.h"

#include "engine/app/app.h"
#include "game/menus/entry_language.h"

namespace game::menus {

ZEP_REGISTER(yaziyaz, "yaziyaz") {
  f.field("pano", &yaziyaz::pano);
  f.field("login", &yaziyaz::login);
}

namespace {
constexpr const char* kBoardTextKey = "yazi";
constexpr size_t kMostCharacters = 13;
}  // namespace

size_t characterCount(std::string_view text) {
  size_t n = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

void yaziyaz::start() {
  const std::string stored = zep::appOf(*this).prefs().getString(kBoardTextKey);
  if (stored.empty()) return;
  pano->setText(stored);
  login = stored;
}

void yaziyaz::onGui(zep::Gui& gui) {
  const int W = gui.screenWidth(), H = gui.screenHeight();
  const float w = static_cast<float>(W), h = static_cast<float>(H);
  const float halfW = static_cast<float>(W / 2), halfH = static_cast<float>(H / 2);
  const float left = halfW - w / 2.7f, width = w / 3.5f;
  gui.box({halfW - w / 2.5f, halfH - h / 5.0f, w / 3.0f, h / 3.0f});
  gui.setNextControlName("user");
  login = gui.textField({left, static_cast<float>(H / 3), width, 45.0f}, login);

  const size_t n = characterCount(login);
  if (n != counted_) {
    counted_ = n;
    counter_ = std::to_string(n) + (n <= kMostCharacters ? "/13" : "/13  En fazla 13 Karekter !");
  }
  gui.label({left, h / 2.4f, width, 40.0f}, counter_);

  if (gui.button({left, h / 2.1f, width, 40.0f}, "KAYDET")) {
    if (n > kMostCharacters) {
      world().log().write("en fazla 14 karekter");
      return;
    }
    pano->setText(login);
    zep::appOf(*this).prefs().setString(kBoardTextKey, login);
    world().loadScene(entryScene(zep::appOf(*this).prefs()));
  }
}

}  // namespace game::menus
