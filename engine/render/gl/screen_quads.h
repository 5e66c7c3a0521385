// Flat quads in screen pixels (origin bottom-left, y up): a picture, a tinted fill or a
// text's coverage mask, each with its four corners given so that rotated GUI controls draw
// as they are hit. Blended over what is there, no depth. Needs a current GL context.
//
// The quads of a frame are gathered first and drawn later, in the order given, from one
// upload of all their corners: a software GL driver finishes every draw that reads a buffer before
// it lets the buffer change, so a buffer rewritten for each quad makes each one wait for the
// last. Quads in a row with the same look go in one call. A quad said to be opaque is drawn
// without blending (the same pixels, without reading what is under them), and a quad that
// is opaque over the whole screen hides the quads before it, which are not drawn.
#pragma once

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/pass_clock.h"

namespace zep::gl {

class Program;

class ScreenQuads {
 public:
  explicit ScreenQuads(PassClock& clock);
  ~ScreenQuads();

  // Before the first quad of a frame: the screen size. The quads given next are the
  // backdrop (drawn before the world) until split(), then the screen over the world.
  void begin(int screenWidth, int screenHeight);
  void split();
  // corners: bottom-left, bottom-right, top-right, top-left of the picture. texture 0: a
  // plain fill. alphaMask: the texture's alpha is coverage (text), its colour is ignored.
  // opaque: every pixel it draws is wholly opaque (an opaque picture, or a fill, with a
  // tint of full alpha).
  void draw(const std::array<glm::vec2, 4>& corners, Color color, GLuint texture,
            bool alphaMask = false, Rect uv = {0, 0, 1, 1}, bool opaque = false);
  void draw(Rect screenRect, Color color, GLuint texture, bool alphaMask = false,
            Rect uv = {0, 0, 1, 1}, bool opaque = false);
  // Whether the backdrop has a quad left to draw.
  bool hasBackdrop() const { return split_ > hiddenBefore_; }
  // Whether a quad given since split() hides the whole screen.
  bool coversScreen() const { return covered_; }
  // Everything the frame's quads will draw (places, pictures, tints), as one number: equal
  // numbers, equal pictures.
  std::uint64_t signature() const;
  // Draw the backdrop's quads, then (after the world) the screen's, blended in their order,
  // with whatever sampler is bound to unit 0.
  void drawBackdrop();
  void end();

 private:
  struct Look {
    Color color;
    GLuint texture;
    bool alphaMask;
    bool opaque;
    bool operator==(const Look& o) const {
      return texture == o.texture && alphaMask == o.alphaMask && opaque == o.opaque &&
             color.r == o.color.r && color.g == o.color.g && color.b == o.color.b &&
             color.a == o.color.a;
    }
  };
  void drawRange(size_t first, size_t last, Pass pass);

  // Kept with their capacity: a steady frame allocates nothing.
  std::vector<float> vertices_;  // x, y, u, v; four corners a quad, as a strip
  std::vector<Look> looks_;      // one a quad
  std::vector<GLint> firsts_;
  std::vector<GLsizei> counts_;
  size_t bufferBytes_ = 0;
  size_t split_ = 0;         // the first quad over the world
  size_t hiddenBefore_ = 0;  // the quads before this one are drawn over
  bool covered_ = false;     // a quad over the world covers the whole screen
  bool uploaded_ = false;    // this frame's corners are in the buffer
  PassClock& clock_;
  std::unique_ptr<Program> program_;
  GLuint vao_ = 0, vbo_ = 0;
  GLint uColor_, uTex_, uUseTex_, uAlphaTex_;
  float width_ = 1, height_ = 1;
  int viewportW_ = 1, viewportH_ = 1;
};

std::array<glm::vec2, 4> corners(Rect r);

}  // namespace zep::gl
