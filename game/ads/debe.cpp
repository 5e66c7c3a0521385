#include "game/ads/debe.h"

#include <vector>

#include "engine/app/app.h"
#include "engine/net/web.h"

namespace game::ads {

ZEP_REGISTER(debe, "debe") {
  f.field("elemanlar", &debe::elemanlar);
  f.field("url", &debe::url);
  f.field("direklink", &debe::direklink);
  f.field("direk", &debe::direk);
  f.field("marketlink", &debe::marketlink);
  f.field("ciz", &debe::ciz);
  f.field("cizbutton", &debe::cizbutton);
  f.field("btnTexture", &debe::btnTexture);
}

int debe::goster = 1;
ZEP_STATIC_NAMED("debe.goster", &debe::goster);

std::string debe::URLAntiCacheRandomizer(std::string_view address, zep::Random& random) {
  // The App's random source: --seed governs it, so a scripted run asks for the same
  // address every time.
  const int first = random.range(1000000, 8000000);
  const int second = random.range(1000000, 8000000);
  return std::string(address) + "?p=" + std::to_string(first) + std::to_string(second);
}

std::string storePageUrl(std::string_view storeHost, std::string_view appId) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out(storeHost);
  out += debe::kStorePath;
  for (unsigned char c : appId) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '_' || c == '-';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

zep::UiImage& debe::picture() {
  if (!picture_) picture_.reset(object().getComponent<zep::UiImage>());
  return *picture_;  // throws MissingReference when the object carries no element
}

void debe::start() { startRoutine(feed()); }

zep::Routine debe::feed() {
  if (goster != 1) {
    picture().setEnabled(false);
    elemanlar->setActive(true);
    object().setActive(false);
    co_return;
  }
  elemanlar->setActive(false);
  ciz = 1;

  zep::WebClient& web = world().system<zep::Web>().client();
  const zep::WebSettings& settings = world().device().webSettings();
  // Every comma splits, nothing is trimmed and empty fields stay; only the four fields the
  // feed has are kept, split on the web worker.
  auto request = web.getFields(
      URLAntiCacheRandomizer(settings.promotionServer + std::string(kFeedPath), world().random()),
      ',', 4);
  while (!request->done()) co_await zep::NextFrame();
  if (!request->error().empty()) {
    object().setActive(false);
    elemanlar->setActive(true);
    co_return;
  }

  const std::vector<std::string>& fields = request->fields();
  if (fields.size() < 4) {
    elemanlar->setActive(true);
    co_return;
  }
  marketlink = fields[0];
  url = fields[1];
  direklink = fields[2];
  direk = fields[3];
  for (int i = 0; i < 4; ++i) world().log().write(fields[i]);

  // The app id also names the preference record that remembers the store page was opened,
  // so only an app id (package names always hold a dot; the game's own records never do)
  // may act: a feed must not be able to overwrite the player's progress.
  const bool appId = direklink.find('.') != std::string::npos;
  if (direk == "evet" && !appId)
    world().log().write("debe: the feed's direct link is not an app id; the picture shows instead");
  if (direk == "evet" && appId && zep::appOf(*this).prefs().getInt(direklink, 0) == 0) {
    picture().setEnabled(false);
    elemanlar->setActive(true);
    goster = 2;
    world().device().openUrl(storePageUrl(settings.webStoreHost, direklink));
    object().setActive(false);
    ciz = 0;
    cizbutton = 0;
    zep::appOf(*this).prefs().setInt(direklink, 1);
    co_return;
  }

  auto image = web.getImage(url);
  while (!image->done()) co_await zep::NextFrame();
  if (image->image())
    picture().setTexture(zep::Texture(url, image->image()));
  else
    world().log().write("debe: the promotion picture did not load (" + image->error() + ")");
  ciz = 1;
  cizbutton = 1;
}

void debe::update() {
  const zep::Input& in = world().input();
  const auto W = static_cast<float>(in.screenWidth()), H = static_cast<float>(in.screenHeight());
  zep::UiImage& element = picture();
  if (ciz == 1) {
    const float width = W - W / 9, height = H / 1.2f;
    element.setPixelInset({(W - width) * 0.5f, (H - height) * 0.5f - 10, width, height});
    ciz = 0;
  }
  // The close button lies over the picture's top-right corner; a touch on it closes the
  // overlay (onGui) and must not also open the promoted app.
  const bool closeShown = goster == 1 && cizbutton == 1;
  const zep::Rect close = closeButton(W, H);
  for (int i = 0; i < in.touchCount(); ++i) {
    const zep::Touch& touch = in.touch(i);
    if (closeShown && close.contains(in.toGui(touch.position))) continue;
    if (touch.phase == zep::TouchPhase::Began && element.hitTest(touch.position)) {
      zep::appOf(*this).takeTouchFromGui(
          touch);  // the menu coming back under it must not take it too
      dismiss();
      world().device().openUrl(marketlink);
      object().setActive(false);
      return;  // the element is off now and hits nothing more
    }
  }
}

void debe::onGui(zep::Gui& gui) {
  if (goster != 1 || cizbutton != 1) return;
  gui.setBackgroundColor(zep::Color::clear());
  const auto W = static_cast<float>(gui.screenWidth()), H = static_cast<float>(gui.screenHeight());
  if (gui.button(closeButton(W, H), btnTexture)) {
    dismiss();
    object().setActive(false);
  }
}

zep::Rect debe::closeButton(float W, float H) {
  const zep::Rect inset = picture().pixelInset();
  const float side = W / 12;
  return {(W + inset.width) * 0.5f - W / 25, (H - inset.height) / 3 - 15, side, side};
}

void debe::dismiss() {
  picture().setEnabled(false);
  elemanlar->setActive(true);
  goster = 2;
}

}  // namespace game::ads
