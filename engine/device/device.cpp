/*
 * Converts between platforms and their names, sets a new device's defaults and filters URLs
 * through routeUrl on the way to the backend.
 */
#include "engine/device/device.h"

#include <cstdlib>
#include <filesystem>

#include "engine/device/url_handler.h"

namespace zep {

std::string_view platformName(Platform p) {
  switch (p) {
    case Platform::Android: return "android";
    case Platform::IPhone: return "ios";
    case Platform::Desktop: return "desktop";
    case Platform::EditorWindows: return "editor-windows";
  }
  // Reached only by a value outside the enum, as each enumerator returns above.
  return "android";
}

// The match is exact, so "Android" fails; out is left untouched when nothing matches.
bool platformFromName(std::string_view name, Platform& out) {
  for (Platform p :
       {Platform::Android, Platform::IPhone, Platform::Desktop, Platform::EditorWindows})
    if (platformName(p) == name) {
      out = p;
      return true;
    }
  return false;
}

namespace {

std::string defaultDataFolder() {
  namespace fs = std::filesystem;
  // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules ask.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
    return (fs::path(xdg) / "zepholt").string();
  // An unset or empty HOME gives ./.local/share/zepholt, relative to the working directory.
  const char* home = std::getenv("HOME");
  return (fs::path(home && *home ? home : ".") / ".local" / "share" / "zepholt").string();
}

}  // namespace

Device::Device()
    : webSettings_(WebSettings::fromBuild()),
      dataFolder_(defaultDataFolder()),
      bridge_(std::make_unique<RecordingAndroidBridge>()) {}

bool Device::openUrl(std::string_view url) {
  opened_.emplace_back(url);
  const UrlRoute route = routeUrl(url, webSettings_.webStoreHost);
  if (!route.allowed) {
    log("url: refused \"" + std::string(url) + "\": " + route.reason);
    return false;
  }
  // The backend's own result is dropped: true means the URL was allowed, not that it opened.
  backend_->openUrl(route.address);
  return true;
}

}  // namespace zep
