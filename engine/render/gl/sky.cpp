#include "engine/render/gl/sky.h"

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/scene_pass.h"

namespace zep::gl {

namespace {

// A triangle covering the screen from the vertex index alone, at the far plane. The view
// ray's direction, scaled to a unit step forward, is affine across the screen, so each
// corner's is given and interpolated, leaving the fragments only a normalisation.
const char* const kSkyVertex = R"(
uniform vec3 uCorner[3];
out vec3 vDir;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  vDir = uCorner[gl_VertexID];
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
  uCorner_ = program_->uniform("uCorner");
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

void Sky::draw(const RenderView& view, const Light& light) {
  program_->use();
  // The three corners' rays: unprojected onto the far plane, from the eye, scaled to one
  // unit along the view so that they interpolate exactly.
  const glm::mat4 inv = glm::inverse(view.projection * view.view);
  const glm::vec3 forward = glm::normalize(view.forward);
  const glm::vec2 ndc[3] = {{-1, -1}, {3, -1}, {-1, 3}};
  glm::vec3 corners[3];
  for (int i = 0; i < 3; ++i) {
    const glm::vec4 far = inv * glm::vec4(ndc[i], 1, 1);
    const glm::vec3 ray = glm::vec3(far) / far.w - view.eye;
    corners[i] = ray / glm::dot(ray, forward);
  }
  glUniform3fv(uCorner_, 3, glm::value_ptr(corners[0]));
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
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

}  // namespace zep::gl
