#include "engine/render/gl/sky.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/scene_pass.h"

namespace zep::gl {

namespace {

// A fan of up to five corners at the far plane, in the view's normalised coordinates: the
// screen, or the part of it above the ground's edge. The view ray's direction, scaled to a
// unit step forward, is affine across the screen (uRay[0] + x uRay[1] + y uRay[2]), so each
// corner's is computed and interpolated, leaving the fragments only a normalisation.
const char* const kSkyVertex = R"(
uniform vec2 uPoint[5];
uniform vec3 uRay[3];
out vec3 vDir;
void main() {
  vec2 p = uPoint[gl_VertexID];
  vDir = uRay[0] + p.x * uRay[1] + p.y * uRay[2];
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 vDir;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vDir);
  vec3 sky = dir.y >= 0.0 ? mix(uHorizon, uZenith, sqrt(dir.y))
                          : mix(uHorizon, uHorizon * 0.8, min(1.0, -dir.y * 6.0));
  float s = max(dot(dir, uSunDir), 0.0);
  float glow = s * s;  // s to the 64th by squaring: a soft glow round the sun
  glow *= glow;
  glow *= glow;
  glow *= glow;
  glow *= glow;
  glow *= glow;
  sky += uSunColor * (smoothstep(0.99926, 0.99951, s) + 0.3 * glow);
  fragColor = vec4(min(sky, vec3(1.0)), 1.0);
}
)";

}  // namespace

Sky::Sky() : program_(std::make_unique<Program>(kSkyVertex, kSkyFragment)) {
  uPoint_ = program_->uniform("uPoint");
  uRay_ = program_->uniform("uRay");
  uZenith_ = program_->uniform("uZenith");
  uHorizon_ = program_->uniform("uHorizon");
  uSunDir_ = program_->uniform("uSunDir");
  uSunColor_ = program_->uniform("uSunColor");
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  vao_ = vao;
}

Sky::~Sky() {
  const GLuint vao = vao_;
  glDeleteVertexArrays(1, &vao);
}

void Sky::draw(const RenderView& view, const Light& light, int width, int height,
               const SkyGround* ground) {
  // The rays through the screen's centre and its right and top edges: unprojected onto the
  // far plane, from the eye, scaled to one unit along the view so that they are affine in
  // the screen's coordinates.
  const glm::mat4 inv = glm::inverse(view.projection * view.view);
  const glm::vec3 forward = glm::normalize(view.forward);
  const auto rayAt = [&](glm::vec2 ndc) {
    const glm::vec4 far = inv * glm::vec4(ndc, 1, 1);
    const glm::vec3 ray = glm::vec3(far) / far.w - view.eye;
    return ray / glm::dot(ray, forward);
  };
  const glm::vec3 centre = rayAt({0, 0});
  const glm::vec3 ray[3] = {centre, rayAt({1, 0}) - centre, rayAt({0, 1}) - centre};
  // The screen, and of it only what lies above the line below which the ground hides the
  // sky: a ray going down more steeply than `drop` per unit of its length meets the ground
  // before its edge and before the far plane. A ray's length over its step forward is
  // largest at the screen's corners, so rays with an upward part of drop times that at most
  // are the ones that may pass the ground; the line is then lowered by a few pixels'
  // worth, for the rasteriser's rounding along both edges.
  glm::vec2 points[5] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  int count = 4;
  if (ground) {
    float longest = 0;
    for (glm::vec2 c : points)
      longest = std::max(longest, glm::length(ray[0] + c.x * ray[1] + c.y * ray[2]));
    constexpr float kMarginPixels = 4;
    const glm::vec2 slope(ray[1].y * 2 / static_cast<float>(width),
                          ray[2].y * 2 / static_cast<float>(height));
    const float least = -ground->drop * longest - kMarginPixels * glm::length(slope);
    // Keep the screen's part where ray[0].y + x ray[1].y + y ray[2].y >= least.
    const auto above = [&](glm::vec2 p) {
      return ray[0].y + p.x * ray[1].y + p.y * ray[2].y - least;
    };
    const glm::vec2 screen[4] = {points[0], points[1], points[2], points[3]};
    count = 0;
    for (int i = 0; i < 4; ++i) {
      const glm::vec2 a = screen[i], b = screen[(i + 1) % 4];
      const float da = above(a), db = above(b);
      if (da >= 0) points[count++] = a;
      if ((da >= 0) != (db >= 0)) points[count++] = a + (b - a) * (da / (da - db));
    }
    if (count < 3) return;  // looking down: the ground fills the view
  }
  program_->use();
  glUniform2fv(uPoint_, 5, glm::value_ptr(points[0]));
  glUniform3fv(uRay_, 3, glm::value_ptr(ray[0]));
  glUniform3f(uZenith_, view.clearColor.r, view.clearColor.g, view.clearColor.b);
  glUniform3fv(uHorizon_, 1, glm::value_ptr(light.fogColor));
  glUniform3fv(uSunDir_, 1, glm::value_ptr(glm::normalize(light.towardsLight)));
  glUniform3fv(uSunColor_, 1, glm::value_ptr(light.color));
  // Only where no opaque mesh was drawn: the depth there is still the cleared far plane.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLE_FAN, 0, count);
  glDepthMask(GL_TRUE);
}

}  // namespace zep::gl
