#include "engine/device/device.h"

namespace zep {

std::string_view platformName(Platform p) {
  switch (p) {
    case Platform::Android: return "android";
    case Platform::IPhone: return "ios";
    case Platform::Desktop: return "desktop";
    case Platform::EditorWindows: return "editor-windows";
  }
  return "android";
}

bool platformFromName(std::string_view name, Platform& out) {
  for (Platform p :
       {Platform::Android, Platform::IPhone, Platform::Desktop, Platform::EditorWindows})
    if (platformName(p) == name) {
      out = p;
      return true;
    }
  return false;
}

void Device::openUrl(std::string_view url) {
  opened_.emplace_back(url);
  if (urlHandler_) urlHandler_(opened_.back());
}

}  // namespace zep
