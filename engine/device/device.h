// Application services of the device: which platform runs, opening a URL or store URI with
// the platform's handler, quitting. The headless backend records what was asked; the window
// backend hands URLs to the desktop's handler.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zep {

enum class Platform { Android, IPhone, Desktop, EditorWindows };

std::string_view platformName(Platform p);  // "android", "ios", "desktop", "editor-windows"
bool platformFromName(std::string_view name, Platform& out);

class Device {
 public:
  Platform platform() const { return platform_; }
  void setPlatform(Platform p) { platform_ = p; }
  bool isMobile() const { return platform_ == Platform::Android || platform_ == Platform::IPhone; }

  // Hands a URL or store URI to the platform's handler; every one is kept in opened().
  void openUrl(std::string_view url);
  const std::vector<std::string>& opened() const { return opened_; }
  void setUrlHandler(std::function<void(const std::string&)> handler) {
    urlHandler_ = std::move(handler);
  }

  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  Platform platform_ = Platform::Android;
  std::vector<std::string> opened_;
  std::function<void(const std::string&)> urlHandler_;
  bool quitRequested_ = false;
};

}  // namespace zep
