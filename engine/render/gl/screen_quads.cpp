/*
 * Turns screen-pixel quads into clip-space vertices as they are given, and holds all GL drawing
 * back until the frame's list is complete. The vertex list and the look list run in parallel, four
 * vertices to one look, and two indices into them, the split and the last covering quad, decide
 * which range each of the two passes draws. The pass that draws first uploads the corners of both,
 * so a frame runs begin, the backdrop's quads, split, the screen's quads, then drawBackdrop and
 * end.
 */
#include "engine/render/gl/screen_quads.h"

#include <algorithm>
#include <cstring>

#include "engine/render/gl/gl_program.h"

namespace zep::gl {

// Counter-clockwise from the bottom left, the order draw's upright test and its strip reordering
// rely on.
std::array<glm::vec2, 4> corners(Rect r) {
  return {glm::vec2{r.xMin(), r.yMin()}, glm::vec2{r.xMax(), r.yMin()},
          glm::vec2{r.xMax(), r.yMax()}, glm::vec2{r.xMin(), r.yMax()}};
}

ScreenQuads::ScreenQuads(PassClock& clock)
    : clock_(clock), program_(std::make_unique<Program>(kFlatVertex, kFlatFragment)) {
  uColor_ = program_->uniform("uColor");
  uTex_ = program_->uniform("uTex");
  uUseTex_ = program_->uniform("uUseTex");
  uAlphaTex_ = program_->uniform("uAlphaTex");
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Room for 256 quads of four corners with four floats each: 16384 bytes.
  bufferBytes_ = 256 * 16 * sizeof(float);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferBytes_), nullptr, GL_STREAM_DRAW);
  vertices_.reserve(256 * 16);
  looks_.reserve(256);
  firsts_.reserve(256);
  counts_.reserve(256);
  // The vertex array records the buffer along with the layout, so drawRange can reallocate that
  // buffer under the same name without setting the pointers again.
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
  // At least 1, since draw divides by these; the viewport keeps the sizes as given.
  width_ = static_cast<float>(std::max(w, 1));
  height_ = static_cast<float>(std::max(h, 1));
  viewportW_ = w;
  viewportH_ = h;
  vertices_.clear();
  looks_.clear();
  split_ = 0;
  hiddenBefore_ = 0;
  covered_ = false;
  uploaded_ = false;
}

void ScreenQuads::split() {
  split_ = looks_.size();
  covered_ = false;
}

void ScreenQuads::draw(const std::array<glm::vec2, 4>& c, Color color, GLuint texture,
                       bool alphaMask, Rect uv, bool opaque) {
  if (opaque) {
    // An upright rectangle over the whole screen hides all before it.
    const bool upright =
        c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x;
    // Min and max let a mirrored rectangle count as covering too.
    const float x0 = std::min(c[0].x, c[1].x), x1 = std::max(c[0].x, c[1].x);
    const float y0 = std::min(c[0].y, c[3].y), y1 = std::max(c[0].y, c[3].y);
    if (upright && x0 <= 0 && y0 <= 0 && x1 >= width_ && y1 >= height_) {
      // Taken before this quad is pushed, so it is the covering quad's own index and that quad is
      // still drawn.
      hiddenBefore_ = looks_.size();
      covered_ = true;  // over the world only after split(), which starts it afresh
    }
  }
  const glm::vec2 uvs[4] = {{uv.xMin(), uv.yMin()},
                            {uv.xMax(), uv.yMin()},
                            {uv.xMax(), uv.yMax()},
                            {uv.xMin(), uv.yMax()}};
  // Drawn as a strip: bottom-left, bottom-right, top-left, top-right.
  const int order[4] = {0, 1, 3, 2};
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 p = c[static_cast<size_t>(order[i])];
    // Pixels to clip space: on a screen 800 wide, x = 200 gives 200 / 800 * 2 - 1 = -0.5.
    vertices_.push_back(p.x / width_ * 2 - 1);
    vertices_.push_back(p.y / height_ * 2 - 1);
    vertices_.push_back(uvs[order[i]].x);
    vertices_.push_back(uvs[order[i]].y);
  }
  looks_.push_back({color, texture, alphaMask, opaque});
}

std::uint64_t ScreenQuads::signature() const {
  // FNV-1a over the bits of every number the quads are drawn from.
  std::uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](std::uint32_t v) {
    for (int i = 0; i < 4; ++i, v >>= 8) h = (h ^ (v & 0xffu)) * 1099511628211ull;
  };
  const auto bits = [](float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
  };
  mix(static_cast<std::uint32_t>(viewportW_));
  mix(static_cast<std::uint32_t>(viewportH_));
  // The same quads split elsewhere fall on different sides of the world, so the split counts as
  // well.
  mix(static_cast<std::uint32_t>(split_));
  for (float f : vertices_) mix(bits(f));
  for (const Look& l : looks_) {
    mix(bits(l.color.r));
    mix(bits(l.color.g));
    mix(bits(l.color.b));
    mix(bits(l.color.a));
    mix(l.texture);
    mix(static_cast<std::uint32_t>(l.alphaMask) | static_cast<std::uint32_t>(l.opaque) << 1);
  }
  return h;
}

// A covering quad given after split() puts hiddenBefore_ at or past split_, which leaves this
// range empty.
void ScreenQuads::drawBackdrop() { drawRange(hiddenBefore_, split_, Pass::Backdrop); }

void ScreenQuads::end() { drawRange(std::max(hiddenBefore_, split_), looks_.size(), Pass::Screen); }

void ScreenQuads::drawRange(size_t first, size_t last, Pass pass) {
  if (first >= last) return;
  glViewport(0, 0, viewportW_, viewportH_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 *
  // 0.5 = 1, where weighting by source alpha would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_->use();
  glUniform1i(uTex_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Only begin() clears this flag, so quads must all be given before the first range is drawn.
  if (!uploaded_) {
    const size_t bytes = vertices_.size() * sizeof(float);
    if (bytes > bufferBytes_) {
      // At least doubled, so that a slowly growing frame seldom reallocates: 300 quads need 19200
      // bytes and get 32768.
      bufferBytes_ = std::max(bytes, bufferBytes_ * 2);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferBytes_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    uploaded_ = true;
  }
  for (size_t i = first; i < last;) {
    const Look& look = looks_[i];
    firsts_.clear();
    counts_.clear();
    for (; i < last && looks_[i] == look; ++i) {
      // Each quad stays a strip of its own, so neighbours are not joined by stray triangles; quad
      // 5 starts at vertex 20.
      firsts_.push_back(static_cast<GLint>(i * 4));
      counts_.push_back(4);
    }
    if (look.opaque)
      glDisable(GL_BLEND);
    else
      glEnable(GL_BLEND);
    glUniform4f(uColor_, look.color.r, look.color.g, look.color.b, look.color.a);
    glUniform1i(uUseTex_, look.texture != 0);
    glUniform1i(uAlphaTex_, look.alphaMask);
    glBindTexture(GL_TEXTURE_2D, look.texture);
    glMultiDrawArrays(GL_TRIANGLE_STRIP, firsts_.data(), counts_.data(),
                      static_cast<GLsizei>(firsts_.size()));
    clock_.countDraws(pass);
  }
  // Blending is left on whatever the last run used, while depth testing and culling stay off.
  glEnable(GL_BLEND);
}

void ScreenQuads::draw(Rect r, Color color, GLuint texture, bool alphaMask, Rect uv, bool opaque) {
  draw(corners(r), color, texture, alphaMask, uv, opaque);
}

}  // namespace zep::gl
