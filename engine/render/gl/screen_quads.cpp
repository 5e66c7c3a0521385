/*
 * Draws flat quads over the screen, one draw call each, through a single small vertex buffer that
 * is rewritten every time. begin stores the screen size and sets the state, program and buffer
 * that draw relies on without setting them again. After other GL drawing has changed these, begin
 * has to run again before the next quad.
 */
#include "engine/render/gl/screen_quads.h"

#include <algorithm>

#include "engine/render/gl/gl_program.h"

namespace zep::gl {

// Goes round from the bottom-left, the same order in which draw pairs corners with texture
// coordinates.
std::array<glm::vec2, 4> corners(Rect r) {
  return {glm::vec2{r.xMin(), r.yMin()}, glm::vec2{r.xMax(), r.yMin()},
          glm::vec2{r.xMax(), r.yMax()}, glm::vec2{r.xMin(), r.yMax()}};
}

ScreenQuads::ScreenQuads() : program_(std::make_unique<Program>(kFlatVertex, kFlatFragment)) {
  uColor_ = program_->uniform("uColor");
  uTex_ = program_->uniform("uTex");
  uUseTex_ = program_->uniform("uUseTex");
  uAlphaTex_ = program_->uniform("uAlphaTex");
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Room for four vertices of x, y, u, v; draw fills it. The stride is therefore 16 bytes, with u,
  // v starting at byte 8.
  glBufferData(GL_ARRAY_BUFFER, 16 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                        reinterpret_cast<const void*>(2 * sizeof(float)));
  glBindVertexArray(0);
}

ScreenQuads::~ScreenQuads() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void ScreenQuads::begin(int w, int h) {
  // At least 1, as draw divides by both.
  width_ = static_cast<float>(std::max(w, 1));
  height_ = static_cast<float>(std::max(h, 1));
  glViewport(0, 0, w, h);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that the target's coverage adds up properly: alpha 0.5 over an
  // opaque pixel gives 0.5 + 0.5 = 1, where GL_SRC_ALPHA would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_->use();
  glUniform1i(uTex_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

void ScreenQuads::draw(const std::array<glm::vec2, 4>& c, Color color, GLuint texture,
                       bool alphaMask, Rect uv) {
  const glm::vec2 uvs[4] = {{uv.xMin(), uv.yMin()},
                            {uv.xMax(), uv.yMin()},
                            {uv.xMax(), uv.yMax()},
                            {uv.xMin(), uv.yMax()}};
  // Drawn as a strip: bottom-left, bottom-right, top-left, top-right.
  const int order[4] = {0, 1, 3, 2};
  float v[16];
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 p = c[static_cast<size_t>(order[i])];
    // Pixels to clip space: x = 200 on a screen 800 wide gives -0.5.
    v[i * 4 + 0] = p.x / width_ * 2 - 1;
    v[i * 4 + 1] = p.y / height_ * 2 - 1;
    v[i * 4 + 2] = uvs[order[i]].x;
    v[i * 4 + 3] = uvs[order[i]].y;
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof v, v);
  glUniform4f(uColor_, color.r, color.g, color.b, color.a);
  glUniform1i(uUseTex_, texture != 0);
  glUniform1i(uAlphaTex_, alphaMask);
  glBindTexture(GL_TEXTURE_2D, texture);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void ScreenQuads::draw(Rect r, Color color, GLuint texture, bool alphaMask, Rect uv) {
  draw(corners(r), color, texture, alphaMask, uv);
}

}  // namespace zep::gl
