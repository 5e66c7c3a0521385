/*
 * The headless clock and screen size are copied from the App at each present and stand still
 * between two calls.
 */
#include "engine/app/platform_backend.h"

#include "engine/app/app.h"

namespace zep {

void HeadlessBackend::present(App& app) {
  clock_ = app.time().unscaledTime();
  size_ = {app.input().screenWidth(), app.input().screenHeight()};
}

bool HeadlessBackend::readScreen(Image& out, std::string& why) {
  out = Image{};
  why = "no picture: the headless backend draws nothing";
  return false;
}

}  // namespace zep
