/*
 * Runs the form in immediate mode: each GUI pass feeds `login` through the text field, and the
 * character count of the result sets both the counter label and whether a press on the save button
 * is accepted. start() fills the board and `login` from the same preference key that a save
 * writes, so a saved text comes back the next time the form opens.
 */
#include "game/menus/yaziyaz.h"

#include <algorithm>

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
  // A continuing UTF-8 byte has the bits 10xxxxxx, so masking it with 0xC0 gives 0x80: "yazı" is
  // five bytes but counts as 4.
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

void yaziyaz::start() {
  look_.load(zep::appOf(*this).textures());
  const std::string stored = zep::appOf(*this).prefs().getString(kBoardTextKey);
  // With nothing stored, the board and `login` keep the text they already have.
  if (stored.empty()) return;
  pano->setText(stored);
  login = stored;
}

void yaziyaz::onGui(zep::Gui& gui) {
  const int W = gui.screenWidth(), H = gui.screenHeight();
  const float w = static_cast<float>(W), h = static_cast<float>(H);
  const float halfW = static_cast<float>(W / 2), halfH = static_cast<float>(H / 2);
  const float left = halfW - w / 2.7f, width = w / 3.5f;
  // The form's own look and sizes, in the controls' fixed heights: the field fits the text
  // in it with room for one more character, the button its caption.
  zep::GuiSkin& skin = gui.skin();
  const float inner = width - 2.0f * MenuLook::corner(W, H) * 0.4f;
  look_.panel(skin.box, 0, W, H);
  look_.field(skin.textField,
              MenuLook::fitted(std::max<size_t>(8, characterCount(login) + 1), inner, 45.0f, 24), W,
              H);
  look_.button(skin.button, MenuLook::fitted(8, inner, 40.0f, 22), W, H);
  gui.box({halfW - w / 2.5f, halfH - h / 5.0f, w / 3.0f, h / 3.0f});
  gui.setNextControlName("user");
  login = gui.textField({left, static_cast<float>(H / 3), width, 45.0f}, login);

  const size_t n = characterCount(login);
  // `counted_` starts at the largest size_t, which no text length reaches, so the first pass
  // builds the label too.
  if (n != counted_) {
    counted_ = n;
    counter_ = std::to_string(n) + (n <= kMostCharacters ? "/13" : "/13  En fazla 13 Karekter !");
  }
  MenuLook::caption(skin.label, MenuLook::fitted(characterCount(counter_), width, 40.0f, 22));
  gui.label({left, h / 2.4f, width, 40.0f}, counter_);

  if (gui.button({left, h / 2.1f, width, 40.0f}, "KAYDET")) {
    // Leaving here keeps the long text in `login`, so the player can shorten it and press again.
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
