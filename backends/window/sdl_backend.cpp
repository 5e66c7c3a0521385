/*
 * Shows the app in an SDL window and plays its sound, joining the window, the GL renderer, the
 * OpenAL output with its player, and the URL opener. present() remembers the App, which
 * readScreen() later draws again and openUrl() uses for its log, so that App must still exist when
 * they are called. An event watch raises windowLost_, and the next present() passes it to the
 * renderer and clears it.
 */
#include "backends/window/sdl_backend.h"

#include <SDL.h>

#include <chrono>

#include "engine/app/app.h"
#include "engine/audio/al/sound_output.h"
#include "engine/audio/al/sound_player.h"
#include "engine/render/gl/frame_renderer.h"

namespace zep::sdl {

bool isOpenableUrl(std::string_view url) {
  if (url.size() > 2048) return false;
  // The cast matters where char is signed: bytes from 0x80 up would be negative, compare below a
  // space and be refused.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  for (std::string_view scheme : {"http://", "https://", "market://", "itms-apps://"})
    if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) return true;
  return false;
}

SdlBackend::SdlBackend(const WindowSettings& settings, const std::string& soundsDir)
    : window_(std::make_unique<Window>(settings)),
      renderer_(std::make_unique<gl::FrameRenderer>()),
      sound_(std::make_unique<al::SoundOutput>(al::SoundOutput::openDefault())),
      player_(std::make_unique<al::SoundPlayer>(*sound_, soundsDir)) {
  // A missing sound device is no error: the reason is kept and construction goes on.
  if (!sound_->open()) silent_ = sound_->why();
  SDL_AddEventWatch(&SdlBackend::watchWindow, this);
}

int SdlBackend::watchWindow(void* self, SDL_Event* e) {
  if (e->type == SDL_WINDOWEVENT &&
      (e->window.event == SDL_WINDOWEVENT_EXPOSED || e->window.event == SDL_WINDOWEVENT_SHOWN ||
       e->window.event == SDL_WINDOWEVENT_RESTORED))
    static_cast<SdlBackend*>(self)->windowLost_ = true;
  return 1;
}

SdlBackend::~SdlBackend() {
  // The watch holds a raw pointer to this object, so it goes first, with the same function and
  // pointer it was added with.
  SDL_DelEventWatch(&SdlBackend::watchWindow, this);
  // GL objects go while the context lives, voices before their device.
  player_.reset();
  sound_.reset();
  renderer_.reset();
  window_.reset();
}

void SdlBackend::present(App& app) {
  last_ = &app;
  // Told before draw(), which could otherwise take the picture for still shown and skip it.
  if (windowLost_) renderer_->windowLost();
  windowLost_ = false;
  // A still screen the window already shows is not drawn again, nor swapped.
  if (renderer_->draw(app, window_->width(), window_->height())) window_->swap();
}

void SdlBackend::playSound(App& app) { player_->update(app); }

void SdlBackend::stopSound() { player_->stopAll(); }

bool SdlBackend::openUrl(const std::string& url) {
  std::string why;
  if (!isOpenableUrl(url)) return false;
  if (opener_.open(url, why)) return true;
  if (last_) last_->log().write("url: " + why);
  return false;
}

glm::ivec2 SdlBackend::screenSize() const { return {window_->width(), window_->height()}; }

// Only differences between two readings mean anything, as the steady clock's start is unspecified.
double SdlBackend::clockSeconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool SdlBackend::readScreen(Image& out, std::string& why) {
  if (!last_) {
    why = "no picture yet: no frame has been shown";
    return false;
  }
  const int w = window_->width(), h = window_->height();
  // No swap follows, so reading the screen back doesn't present another frame.
  renderer_->draw(*last_, w, h);
  out = renderer_->readBack(w, h);
  return true;
}

}  // namespace zep::sdl
