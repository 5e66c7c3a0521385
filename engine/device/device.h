// Application services of the device: which platform runs, opening a URL or store URI with
// the platform's handler, quitting, the publisher's web settings, the application's data
// folder and the bridge to Android's own objects. Opening and quitting go to the program's
// platform backend (PlatformServices, attached by the App): every URL the game hands over
// is kept in opened(); one that routeUrl refuses is logged and goes no further, an allowed
// one reaches the backend as a web address (the window backend hands it to the desktop's
// opener, the headless one takes none).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/android_bridge.h"
#include "engine/device/platform_services.h"
#include "engine/device/web_settings.h"

namespace zep {

enum class Platform { Android, IPhone, Desktop, EditorWindows };

// Steering by tilting the device, on devices whose program can read their tilt (a phone's
// browser): the program says it can; the game offers the choice and keeps it; the program
// then turns the steering by the tilt it reads, the on-screen wheel as a finger turns it.
struct TiltSteering {
  bool available = false;      // the program reads the device's tilt
  bool chosen = false;         // the player steers by tilting (the wheel is the default)
  float fullTurnDegrees = 30;  // the tilt that turns the wheel all the way
  // The game has a wheel to turn now (a level being driven): elsewhere the tilt turns
  // nothing, so it never stands in for a finger on a menu or a pause screen.
  bool driving = false;
};

std::string_view platformName(Platform p);  // "android", "ios", "desktop", "editor-windows"
bool platformFromName(std::string_view name, Platform& out);

class Device {
 public:
  Platform platform() const { return platform_; }
  void setPlatform(Platform p) { platform_ = p; }
  bool isMobile() const { return platform_ == Platform::Android || platform_ == Platform::IPhone; }

  Device();
  // Hands a URL or store URI to the platform's handler; every one is kept in opened().
  // False when it is refused (see routeUrl).
  bool openUrl(std::string_view url);
  const std::vector<std::string>& opened() const { return opened_; }
  // The platform backend that gets the web address of every allowed URL and the quit; it
  // must outlive its use here. Until one is attached, URLs go nowhere and a quit is kept.
  void attachBackend(PlatformServices& backend) { backend_ = &backend; }
  PlatformServices& backend() const { return *backend_; }
  // Where the device's log lines go (the App's log).
  void setLogSink(std::function<void(std::string_view)> sink) { logSink_ = std::move(sink); }
  void log(std::string_view line) const {
    if (logSink_) logSink_(line);
  }

  WebSettings& webSettings() { return webSettings_; }
  // The application's data folder: $XDG_DATA_HOME/zepholt, else ~/.local/share/zepholt;
  // settable for tests.
  const std::string& dataFolder() const { return dataFolder_; }
  void setDataFolder(std::string folder) { dataFolder_ = std::move(folder); }

  // Android's own objects; off Android a bridge that records the calls.
  AndroidBridge& androidBridge() { return *bridge_; }
  void setAndroidBridge(std::unique_ptr<AndroidBridge> bridge) { bridge_ = std::move(bridge); }

  TiltSteering& tiltSteering() { return tilt_; }
  const TiltSteering& tiltSteering() const { return tilt_; }

  void quit() { backend_->quit(); }
  bool quitRequested() const { return backend_->quitRequested(); }

 private:
  // Where opening and quitting go while no program has attached its backend.
  class Unattached final : public PlatformServices {
   public:
    bool openUrl(const std::string&) override { return false; }
    void quit() override { quit_ = true; }
    bool quitRequested() const override { return quit_; }

   private:
    bool quit_ = false;
  };

  Platform platform_ = Platform::Android;
  std::vector<std::string> opened_;
  Unattached unattached_;
  PlatformServices* backend_ = &unattached_;
  std::function<void(std::string_view)> logSink_;
  WebSettings webSettings_;
  std::string dataFolder_;
  std::unique_ptr<AndroidBridge> bridge_;
  TiltSteering tilt_;
};

}  // namespace zep
