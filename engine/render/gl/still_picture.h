// The picture of a still screen, kept so that it need not be drawn again. A screen without
// a world view (a menu, the level map) is the same picture as long as its quads are the same
// (their signature). When a frame has drawn the same picture as the one before it, that
// picture is copied into an offscreen framebuffer; from then on, while the signature stays,
// the window already shows it and nothing is drawn (the caller need not swap), and where
// the picture is needed again (read back, the window uncovered) it is copied from there.
// Any change of the signature (a moved, tinted or changed picture or text, another
// screen size) draws afresh. A screen that changes every frame pays nothing: it is never
// copied. Needs a current GL context.
#pragma once

#include <cstdint>

namespace zep::gl {

class StillPicture {
 public:
  StillPicture() = default;
  ~StillPicture();
  StillPicture(const StillPicture&) = delete;
  StillPicture& operator=(const StillPicture&) = delete;

  // Whether the window shows the kept picture and it has this signature and size: then
  // there is nothing to draw.
  bool onScreen(std::uint64_t signature, int width, int height) const;
  // Copies the kept picture into the window's framebuffer when it has this signature and
  // size; false (nothing done) else.
  bool show(std::uint64_t signature, int width, int height);
  // After a still screen was drawn into the window's framebuffer: keeps it when the frame
  // before drew the same.
  void drawn(std::uint64_t signature, int width, int height);
  // After a frame that was not a still screen.
  void moving();
  // The window lost its picture (uncovered, recreated): the next frame must put it there.
  void windowLost() { onScreen_ = false; }
  // Reads the kept picture (RGBA, bottom row first) into `rgba` of width * height * 4.
  void read(unsigned char* rgba) const;

 private:
  unsigned fbo_ = 0, colour_ = 0;
  int width_ = 0, height_ = 0;  // of the framebuffer
  bool kept_ = false;
  std::uint64_t keptSignature_ = 0;
  bool onScreen_ = false;  // the window shows the kept picture
  bool lastValid_ = false;
  std::uint64_t lastSignature_ = 0;
};

}  // namespace zep::gl
