// Flat quads in screen pixels (origin bottom-left, y up): a picture, a tinted fill or a
// text's coverage mask, each with its four corners given so that rotated GUI controls draw
// as they are hit. Blended over what is there, no depth. Needs a current GL context.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <glm/vec2.hpp>
#include <memory>

#include "engine/math/color.h"
#include "engine/math/rect.h"

namespace zep::gl {

class Program;

class ScreenQuads {
 public:
  ScreenQuads();
  ~ScreenQuads();

  // Once per frame before the first quad: the screen size and blending.
  void begin(int screenWidth, int screenHeight);
  // corners: bottom-left, bottom-right, top-right, top-left of the picture. texture 0: a
  // plain fill. alphaMask: the texture's alpha is coverage (text), its colour is ignored.
  void draw(const std::array<glm::vec2, 4>& corners, Color color, GLuint texture,
            bool alphaMask = false, Rect uv = {0, 0, 1, 1});
  void draw(Rect screenRect, Color color, GLuint texture, bool alphaMask = false,
            Rect uv = {0, 0, 1, 1});

 private:
  std::unique_ptr<Program> program_;
  GLuint vao_ = 0, vbo_ = 0;
  GLint uColor_, uTex_, uUseTex_, uAlphaTex_;
  float width_ = 1, height_ = 1;
};

std::array<glm::vec2, 4> corners(Rect r);

}  // namespace zep::gl
