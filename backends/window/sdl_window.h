// The game's window: SDL2 with an OpenGL 3.3 core context (libepoxy loads GL), resizable,
// titled "Zepholt", vsync on unless asked otherwise, full screen on request (F11 toggles).
// Opening throws WindowError with SDL's reason (no display, no GL 3.3).
#pragma once

#include <stdexcept>
#include <string>

typedef struct SDL_Window SDL_Window;
typedef void* SDL_GLContext;

namespace zep::sdl {

class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WindowSettings {
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool hidden = false;  // tests: a window that is never shown on screen
};

class Window {
 public:
  explicit Window(const WindowSettings& settings);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The drawable size in pixels.
  int width() const;
  int height() const;
  void toggleFullscreen();
  bool fullscreen() const { return fullscreen_; }
  void swap();
  SDL_Window* handle() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool fullscreen_ = false;
};

}  // namespace zep::sdl
