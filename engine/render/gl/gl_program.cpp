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
  // The program still holds both shaders, so GL only marks them here and frees them when the
  // program is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(id_, sizeof log, nullptr, log);
    // A constructor that throws gets no destructor call, so the program has to be deleted here.
    glDeleteProgram(id_);
    throw std::runtime_error(std::string("shader program does not link: ") + log);
  }
}

Program::~Program() { glDeleteProgram(id_); }

// How a face stands to the light, from its normal n (unit) and the eye's ray to it. Two-sided:
// a face seen from behind (a plane from below) turns to the viewer, decided by the eye, not by
// winding, which the left-handed world mirrors. Sky light from above, half as much from the
// ground: undersides and the faces under a body sit darker, which grounds objects.
namespace {

const char* const kLitFaceLight = R"(
uniform vec3 uLightDir;
uniform vec3 uAmbient;
uniform float uGroundShade;
void faceLight(vec3 n, vec3 fromEye, out vec3 ambient, out float diffuse) {
  if (dot(n, fromEye) > 0.0) n = -n;
  diffuse = max(dot(n, uLightDir), 0.0);
  ambient = uAmbient * mix(uGroundShade, 1.0, n.y * 0.5 + 0.5);
}
)";

// A flat-faced mesh (FLAT_FACES: each triangle's vertices carry its face's normal) has the
// same normal, side towards the eye and so the same light over a whole face: worked out once
// per vertex and passed unblended. A curved one blends its normals and lights each pixel.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;  // a batch's colours; white for a mesh drawn alone
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec3 uEye;
out vec3 vFromEye;
#ifdef SHADOWED
uniform mat4 uShadowProj;
out vec3 vShadow;
#endif
#ifdef TEXTURED
uniform vec2 uUvOffset;
uniform vec2 uUvScale;
out vec2 vUv;
#endif
#ifdef FLAT_FACES
flat out vec3 vAmbient;
flat out float vDiffuse;
#else
out vec3 vNormal;
#endif
flat out vec4 vColor;
void main() {
  vColor = aColor;
  vec4 world = uModel * vec4(aPos, 1.0);
  vFromEye = world.xyz - uEye;
#ifdef SHADOWED
  // The light's projection is orthographic (w stays 1), so its texture coordinates are
  // affine in the world and blend exactly.
  vShadow = (uShadowProj * world).xyz;
#endif
  // Scale may be uneven: the inverse transpose keeps normals square to their faces.
  vec3 n = mat3(transpose(inverse(uModel))) * aNormal;
#ifdef FLAT_FACES
  faceLight(normalize(n), vFromEye, vAmbient, vDiffuse);
#else
  vNormal = n;
#endif
#ifdef TEXTURED
  vUv = aUv * uUvScale + uUvOffset;
#endif
  gl_Position = uViewProj * world;
}
)";

const char* const kLitFragment = R"(
in vec3 vFromEye;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
#ifdef FLAT_FACES
flat in vec3 vAmbient;
flat in float vDiffuse;
#else
in vec3 vNormal;
#endif
flat in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uLightColor;
uniform vec3 uFogColor;
uniform float uFogScale;
out vec4 fragColor;
#ifdef SHADOWED
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
// How much of the light reaches this point: the light's depth map compared at the four
// texels round it, weighted by nearness (the sampler's own filtered comparison), so edges
// are soft. Beyond the map's far end nothing casts.
float lightReaching() {
  if (vShadow.z > kShadowFar) return 1.0;
  return texture(uShadowMap, vShadow);
}
#else
float lightReaching() { return 1.0; }
#endif
void main() {
  vec4 base = uColor * vColor;
#ifdef TEXTURED
  base *= texture(uTex, vUv);
#endif
#ifdef FLAT_FACES
  vec3 ambient = vAmbient;
  float diffuse = vDiffuse;
#else
  vec3 ambient;
  float diffuse;
  faceLight(normalize(vNormal), vFromEye, ambient, diffuse);
#endif
  vec3 lit = base.rgb * (ambient + uLightColor * (diffuse * lightReaching()));
  // Fog's 1 - e^(-density * distance), with the density pre-scaled for exp2.
  float fog = 1.0 - exp2(uFogScale * length(vFromEye));
  fragColor = vec4(mix(lit, uFogColor, fog), base.a);
}
)";

}  // namespace

LitSources litSources(bool textured, bool flatFaces, bool shadowed) {
  std::string defines;
  if (textured) defines += "#define TEXTURED\n";
  if (flatFaces) defines += "#define FLAT_FACES\n";
  if (shadowed)
    defines += "#define SHADOWED\nconst float kShadowFar = " + std::to_string(kShadowFar) + ";\n";
  return {defines + kLitFaceLight + kLitVertex, defines + kLitFaceLight + kLitFragment};
}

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
