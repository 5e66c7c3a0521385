/*
 * Owns the SDL video subsystem, the window and its GL context, taken in that order and released in
 * reverse. A constructor that throws never reaches the destructor, so each failing step undoes the
 * earlier ones itself. Sizes are asked of SDL on every call, so they follow resizes without any
 * event handling here.
 */
#include "backends/window/sdl_window.h"

#include <SDL.h>

namespace zep::sdl {

Window::Window(const WindowSettings& s) : fullscreen_(s.fullscreen) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw WindowError(std::string("no window can be opened: ") + SDL_GetError());
#ifdef __EMSCRIPTEN__
  // A browser's canvas offers WebGL 2: OpenGL ES 3.0, which the renderer also draws with.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  // GL attributes only affect windows and contexts created later, so they are all set before
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
#ifdef __EMSCRIPTEN__
  // The canvas follows the page's size at the screen's own pixels (device pixel ratio),
  // on every resize and rotation too.
  flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
  flags |= s.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  // The desktop kind of full screen keeps the current display mode instead of switching
  // resolution.
  if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Zepholt", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width,
                             s.height, flags);
  if (!window_) {
    // The message is copied first because the cleanup calls could replace SDL's stored error.
    const std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw WindowError("no window can be opened: " + why);
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    const std::string why = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw WindowError("no OpenGL 3.3 context: " + why);
  }
  // This applies to the current context, which SDL_GL_CreateContext has just made current.
  SDL_GL_SetSwapInterval(s.vsync ? 1 : 0);
  // Lets SDL send the SDL_TEXTINPUT events that EventTranslator collects as typed text.
  SDL_StartTextInput();
}

Window::~Window() {
  SDL_StopTextInput();
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// The drawable size can exceed the window's own size on a high-DPI canvas, and rendering needs
// real pixels.
int Window::width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

void Window::toggleFullscreen() {
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace zep::sdl
