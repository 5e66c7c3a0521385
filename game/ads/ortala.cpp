/*
 * Gates the promotion screen behind one connectivity probe and lays it out anew each frame.
 * start() hands the probe to a routine, which either leaves for another scene or reveals the
 * elements. update() does not wait for that routine, so resim, indir and kapat have to be assigned
 * from the first frame on.
 */
#include "game/ads/ortala.h"

#include "engine/app/app.h"
#include "engine/net/web.h"
#include "engine/ui/ui_image.h"
#include "game/menus/touch_hits.h"

namespace game::ads {

ZEP_REGISTER(ortala, "ortala") {
  f.field("resim", &ortala::resim);
  f.field("indir", &ortala::indir);
  f.field("kapat", &ortala::kapat);
  f.field("baslik", &ortala::baslik);
  f.field("loading", &ortala::loading);
}

std::shared_ptr<zep::WebRequest> ortala::CheckForInternetConnection() {
  return world().system<zep::Web>().client().probe(world().device().webSettings().probeAddress,
                                                   kProbeTimeoutMs);
}

void ortala::start() { startRoutine(waitForConnection()); }

zep::Routine ortala::waitForConnection() {
  auto probe = CheckForInternetConnection();
  while (!probe->done()) co_await zep::NextFrame();
  // An empty error string is the success case. The offline branch has to return, or the routine
  // would go on to reveal the screen after asking for the other scene.
  if (!probe->error().empty()) {
    world().log().write("ortala: offline (" + probe->error() + ")");
    world().loadScene(kOfflineScene);
    co_return;
  }
  loading->setEnabled(false);
  resim->setActive(true);
  indir->setActive(true);
  kapat->setActive(true);
  baslik->setEnabled(true);
}

void ortala::update() {
  const zep::Input& in = world().input();
  const int W = in.screenWidth(), H = in.screenHeight();
  const auto halfW = static_cast<float>(W / 2), halfH = static_cast<float>(H / 2);
  zep::UiImage* picture = &menus::elementOn(*resim);
  zep::Rect r = picture->pixelInset();
  // The position uses the width and height the inset already had, and the new size is set
  // afterwards. On a 1400 x 800 screen the size settles at 1000 x 500, which gives x = 200 and y =
  // 160.
  r.x = halfW - 0.5f * r.width;
  picture->setPixelInset(r);
  r.y = halfH - 0.5f * r.height + 10;
  picture->setPixelInset(r);
  r.width = static_cast<float>(W) / 1.4f;
  picture->setPixelInset(r);
  r.height = static_cast<float>(H) / 1.6f;
  picture->setPixelInset(r);
  zep::UiImage* download = &menus::elementOn(*indir);
  zep::Rect d = download->pixelInset();
  // The right edge lands 10 pixels left of the centre line and kapat starts 10 pixels right of it,
  // leaving a gap of 20.
  d.x = halfW - (d.width + 10);
  download->setPixelInset(d);
  zep::UiImage* close = &menus::elementOn(*kapat);
  zep::Rect c = close->pixelInset();
  c.x = static_cast<float>(W / 2 + 10);
  close->setPixelInset(c);
}

}  // namespace game::ads
