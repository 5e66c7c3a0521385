// The platform seam, outward: everything the game needs from the machine it runs on —
// showing a frame, playing its sound, opening a URL, quitting, the screen's size, a clock,
// the picture on the screen — behind one interface, the mirror of the one input seam
// (FrameInput). Opening a URL and quitting are the Device's PlatformServices: the game
// calls them on its Device, which forwards here (App::setBackend attaches the backend). The
// headless backend and the SDL window are its two implementations; the program picks one at
// start-up and hands it to the App, and game code never asks which. A backend reads what the frame
// left in the scene (cameras, mesh renderers, texts, screen elements, the GUI's draw list, audio
// sources) and never changes game state.
#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <string_view>

#include "engine/core/texture.h"
#include "engine/device/platform_services.h"

namespace zep {

class App;

class PlatformBackend : public PlatformServices {
 public:
  virtual std::string_view name() const = 0;  // "headless", "sdl"
  // Shows the frame the App has just played.
  virtual void present(App& app) = 0;
  // Brings the sound in line with the App's live audio sources.
  virtual void playSound(App& app) = 0;
  // And from PlatformServices: openUrl (a web address the Device allowed) and quit.
  // The screen in pixels.
  virtual glm::ivec2 screenSize() const = 0;
  // Seconds on a steady clock, for pacing and measuring (not game time).
  virtual double clockSeconds() const = 0;
  // The picture last shown (RGBA, bottom row first); false with `why` when there is none.
  virtual bool readScreen(Image& out, std::string& why) = 0;
};

// No window and no sound: nothing is shown or heard, URLs go no further than the Device, the
// clock is the frames' fixed time, and there is never a picture to read.
class HeadlessBackend final : public PlatformBackend {
 public:
  HeadlessBackend(int width = 1280, int height = 720) : size_(width, height) {}
  std::string_view name() const override { return "headless"; }
  void present(App& app) override;
  void playSound(App&) override {}
  bool openUrl(const std::string&) override { return false; }
  void quit() override { quit_ = true; }
  bool quitRequested() const override { return quit_; }
  glm::ivec2 screenSize() const override { return size_; }
  double clockSeconds() const override { return clock_; }
  bool readScreen(Image& out, std::string& why) override;

 private:
  glm::ivec2 size_;
  double clock_ = 0;
  bool quit_ = false;
};

}  // namespace zep
