// The window's side of the platform seam: an SDL window with the OpenGL renderer, OpenAL
// sound (silent, with one log line, when there is no sound device), the desktop's URL
// handler for web and store links, and the window's size and a steady clock. Opening the
// window throws WindowError (no display, no OpenGL 3.3).
#pragma once

#include <memory>
#include <string>

#include "backends/window/sdl_window.h"
#include "engine/app/platform_backend.h"
#include "engine/device/url_handler.h"

union SDL_Event;

namespace zep::al {
class SoundOutput;
class SoundPlayer;
}  // namespace zep::al
namespace zep::gl {
class FrameRenderer;
}

namespace zep::sdl {

class SdlBackend final : public PlatformBackend {
 public:
  SdlBackend(const WindowSettings& settings, const std::string& soundsDir);
  ~SdlBackend() override;

  std::string_view name() const override { return "sdl"; }
  // Draws the frame and puts it on the screen (a still screen already there is left as it
  // is, until the window is uncovered).
  void present(App& app) override;
  void playSound(App& app) override;
  // http, https and the phone stores' links only: a URL is never a command or a file.
  bool openUrl(const std::string& url) override;
  void quit() override { quit_ = true; }
  bool quitRequested() const override { return quit_; }
  glm::ivec2 screenSize() const override;
  double clockSeconds() const override;
  // Draws the last presented frame again and reads it back.
  bool readScreen(Image& out, std::string& why) override;

  Window& window() { return *window_; }
  gl::FrameRenderer& renderer() { return *renderer_; }
  // Why there is no sound, or empty when there is.
  const std::string& silentBecause() const { return silent_; }
  void stopSound();

 private:
  std::unique_ptr<Window> window_;
  std::unique_ptr<gl::FrameRenderer> renderer_;
  std::unique_ptr<al::SoundOutput> sound_;
  std::unique_ptr<al::SoundPlayer> player_;
  std::string silent_;
  App* last_ = nullptr;
  DesktopUrlOpener opener_;  // xdg-open, spawned without a shell
  bool quit_ = false;
  bool windowLost_ = false;  // uncovered or shown again: the picture must be put back
  static int watchWindow(void* self, SDL_Event* e);
};

// Whether a URL may go to the desktop's handler: http(s), market: and itms-apps: links
// without control characters or spaces.
bool isOpenableUrl(std::string_view url);

}  // namespace zep::sdl
