#include "engine/render/gl/gl_program.h"

#include <stdexcept>
#include <string>

namespace zep::gl {

namespace {

GLuint compile(GLenum kind, const char* source) {
  const GLuint s = glCreateShader(kind);
  const char* const parts[] = {kShaderHeader, source};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    throw std::runtime_error(std::string("shader does not compile: ") + log);
  }
  return s;
}

}  // namespace

Program::Program(const char* vertexSource, const char* fragmentSource) {
  const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(id_, sizeof log, nullptr, log);
    glDeleteProgram(id_);
    throw std::runtime_error(std::string("shader program does not link: ") + log);
  }
}

Program::~Program() { glDeleteProgram(id_); }

const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec2 uUvOffset;
uniform vec2 uUvScale;
uniform mat4 uLightViewProj;
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
out vec4 vShadow;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vShadow = uLightViewProj * world;
  // Scale may be uneven: the inverse transpose keeps normals square to their faces.
  vNormal = mat3(transpose(inverse(uModel))) * aNormal;
  vUv = aUv * uUvScale + uUvOffset;
  gl_Position = uViewProj * world;
}
)";

const char* const kLitFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
in vec4 vShadow;
uniform sampler2DShadow uShadowMap;
uniform bool uUseShadow;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uGroundShade;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uEye;
out vec4 fragColor;
// How much of the light reaches this point: the light's depth map compared at the four
// texels round it, weighted by nearness (the sampler's own filtered comparison), so edges
// are soft.
float lightReaching() {
  if (!uUseShadow) return 1.0;
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.z > 1.0) return 1.0;
  return texture(uShadowMap, vec3(p.xy, p.z - 0.002));
}
void main() {
  vec4 base = uColor;
#ifdef TEXTURED
  base *= texture(uTex, vUv);
#endif
  vec3 n = normalize(vNormal);
  // Two-sided: a face seen from behind (a plane from below) turns to the viewer. Decided by
  // the eye, not by winding, which the left-handed world mirrors.
  if (dot(n, uEye - vWorld) < 0.0) n = -n;
  float diffuse = max(dot(n, uLightDir), 0.0) * lightReaching();
  // Sky light from above, half as much from the ground: undersides and the faces under a
  // body sit darker, which grounds objects without a shadow pass.
  vec3 ambient = uAmbient * mix(uGroundShade, 1.0, n.y * 0.5 + 0.5);
  vec3 lit = base.rgb * (ambient + uLightColor * diffuse);
  float fog = 1.0 - exp(-uFogDensity * length(vWorld - uEye));
  fragColor = vec4(mix(lit, uFogColor, clamp(fog, 0.0, 1.0)), base.a);
}
)";

const char* const kFlatVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
out vec2 vUv;
void main() {
  vUv = aUv;
  gl_Position = vec4(aPos, 0.0, 1.0);
}
)";

const char* const kFlatFragment = R"(
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform bool uUseTex;
uniform bool uAlphaTex;
out vec4 fragColor;
void main() {
  vec4 c = uColor;
  if (uUseTex) {
    vec4 t = texture(uTex, vUv);
    c *= uAlphaTex ? vec4(1.0, 1.0, 1.0, t.a) : t;
  }
  fragColor = c;
}
)";

}  // namespace zep::gl
