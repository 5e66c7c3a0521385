/*
 * Keeps one finished window picture in an offscreen renderbuffer and copies it back on demand. The
 * copy is taken once two still frames running have the same signature; a moving frame breaks that
 * count but does not discard the copy, so a screen that returns can be shown from it.
 */
#include "engine/render/gl/still_picture.h"

#include "engine/render/gl/gl_api.h"

namespace zep::gl {

StillPicture::~StillPicture() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (colour_) glDeleteRenderbuffers(1, &colour_);
}

bool StillPicture::onScreen(std::uint64_t signature, int w, int h) const {
  return onScreen_ && kept_ && signature == keptSignature_ && w == width_ && h == height_;
}

bool StillPicture::show(std::uint64_t signature, int w, int h) {
  if (!kept_ || signature != keptSignature_ || w != width_ || h != height_) return false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  onScreen_ = true;
  // Showing counts as a still frame, as if the picture had been drawn.
  lastValid_ = true;
  lastSignature_ = signature;
  return true;
}

void StillPicture::moving() {
  lastValid_ = false;
  onScreen_ = false;
}

void StillPicture::drawn(std::uint64_t signature, int w, int h) {
  // If signature 7 is new on frame one, nothing is copied; frame two finds it again and copies.
  // Redrawing the picture already kept returns early.
  const bool again = lastValid_ && lastSignature_ == signature;
  lastValid_ = true;
  lastSignature_ = signature;
  onScreen_ = kept_ && keptSignature_ == signature && w == width_ && h == height_;
  if (!again || onScreen_) return;
  if (!fbo_ || w != width_ || h != height_) {
    if (!fbo_) glGenFramebuffers(1, &fbo_);
    if (!colour_) glGenRenderbuffers(1, &colour_);
    // New storage has undefined contents; the blit below fills it before kept_ is set.
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    width_ = w;
    height_ = h;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  kept_ = true;
  keptSignature_ = signature;
  onScreen_ = true;
}

void StillPicture::read(unsigned char* rgba) const {
  // Before the first copy the size is 0 by 0, so nothing is written to rgba.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

}  // namespace zep::gl
