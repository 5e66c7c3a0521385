#include "game/menus/menu_look.h"

#include <algorithm>
#include <cmath>

#include "engine/core/texture.h"

namespace game::menus {

namespace {

// The pictures' unstretched edges (picture pixels), as scripts/make_pictures draws them.
constexpr int kButtonSlice = 32;
constexpr int kPanelSlice = 24;
constexpr int kFieldSlice = 16;

// The width of a character and the height of a line, in ems, as UiText estimates them.
constexpr float kEmPerCharacter = 0.62f;
constexpr float kEmPerLine = 1.2f;

// The panels' white and the fields' ink: the colours of the menus' captions and outlines.
constexpr zep::Color kCaption{0.97f, 0.98f, 1.0f, 1.0f};
constexpr zep::Color kInk{0.094f, 0.11f, 0.14f, 1.0f};

void pictured(zep::GuiStyle& s, const zep::Texture& picture, int slice, int fontSize, float corner,
              float padding) {
  s.fontSize = fontSize;
  s.background = zep::Color::white();  // the picture as drawn
  s.text = kCaption;
  s.border = zep::Color::clear();
  s.borderWidth = 0;
  s.picture = picture;
  s.slice = slice;
  s.corner = corner;
  s.padding = padding;
}

}  // namespace

void MenuLook::load(zep::TextureRegistry& textures) {
  button_ = textures.load("GuiButton");
  panel_ = textures.load("GuiPanel");
  field_ = textures.load("GuiField");
}

float MenuLook::corner(int W, int H) {
  return std::max(8.0f, std::round(static_cast<float>(std::min(W, H)) / 20.0f));
}

int MenuLook::fitted(size_t characters, float width, float height, int most) {
  const float byWidth =
      width / (kEmPerCharacter * static_cast<float>(std::max<size_t>(1, characters)));
  const float byHeight = height / kEmPerLine;
  return std::max(9, static_cast<int>(std::min({static_cast<float>(most), byWidth, byHeight})));
}

void MenuLook::button(zep::GuiStyle& s, int fontSize, int W, int H) const {
  pictured(s, button_, kButtonSlice, fontSize, corner(W, H), corner(W, H) * 0.5f);
  if (!button_.present()) s.background = {0.16f, 0.43f, 0.78f, 1.0f};
}

void MenuLook::panel(zep::GuiStyle& s, int fontSize, int W, int H) const {
  pictured(s, panel_, kPanelSlice, fontSize, corner(W, H), corner(W, H) * 0.6f);
  if (!panel_.present()) s.background = {0.055f, 0.12f, 0.23f, 0.85f};
}

void MenuLook::field(zep::GuiStyle& s, int fontSize, int W, int H) const {
  pictured(s, field_, kFieldSlice, fontSize, corner(W, H) * 0.5f, corner(W, H) * 0.4f);
  s.text = kInk;
  if (!field_.present()) s.background = {0.94f, 0.94f, 0.92f, 1.0f};
}

void MenuLook::veil(zep::GuiStyle& s) {
  s = zep::GuiStyle{.background = {0.08f, 0.08f, 0.1f, 0.6f}};
}

void MenuLook::caption(zep::GuiStyle& s, int fontSize) {
  s = zep::GuiStyle{.fontSize = fontSize, .text = kCaption};
}

}  // namespace game::menus
