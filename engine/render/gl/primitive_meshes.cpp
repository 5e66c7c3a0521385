/*
 * Builds meshes from a few shared pieces: addQuad makes the cube and the flat sheets, while lathe
 * sweeps a profile round the y axis for the sphere, the capsule and the cylinder's wall, which
 * disc caps. Each piece appends to the mesh it is given and offsets its indices by the vertices
 * already there, so pieces combine in one array. Winding matters in the closed shapes, because the
 * renderer culls by it; primitiveMesh sets that flag last. Terrain takes a separate path from a
 * grid of heights.
 */
#include "engine/render/gl/primitive_meshes.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace zep::gl {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 24;  // around a round shape
constexpr int kRings = 12;     // from pole to pole of a sphere

// A square face about `centre`; `flip` winds it the other way round (u x v against its
// normal), keeping its texture's layout.
void addQuad(MeshData& m, glm::vec3 centre, glm::vec3 u, glm::vec3 v, glm::vec3 normal,
             bool flip = false) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({centre - u - v, normal, {0, 0}});
  m.vertices.push_back({centre + u - v, normal, {1, 0}});
  m.vertices.push_back({centre + u + v, normal, {1, 1}});
  m.vertices.push_back({centre - u + v, normal, {0, 1}});
  // Unflipped triangles wind counter-clockwise about u x v, so the caller flips when the normal
  // points the other way.
  if (flip)
    m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  else
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData cube() {
  MeshData m;
  const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a)
    for (float s : {1.0f, -1.0f}) {
      const glm::vec3 n = axes[a] * s;
      // Taking the next two axes in cyclic order makes u x v point along +axis, so just the three
      // negative faces need the flip. Half-length edges give a cube of side 1.
      const glm::vec3 u = axes[(a + 1) % 3] * 0.5f, v = axes[(a + 2) % 3] * 0.5f;
      addQuad(m, n * 0.5f, u, v, n, s < 0);
    }
  return m;
}

// Rings of a surface of revolution about y: ring r sits at height y(r) with radius rad(r)
// and normal tilt; the caller gives the profile.
struct ProfilePoint {
  float y, radius, normalY, normalR, v;
};

// The profile must run from top to bottom, or the triangles wind inwards. Consecutive points are
// joined by a band, so two points make a straight wall.
void lathe(MeshData& m, const std::vector<ProfilePoint>& profile) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (const auto& p : profile)
    for (int s = 0; s <= kSegments; ++s) {
      const float a = 2 * kPi * static_cast<float>(s) / kSegments;
      const glm::vec3 radial{std::cos(a), 0, std::sin(a)};
      const glm::vec3 n = glm::normalize(radial * p.normalR + glm::vec3(0, p.normalY, 0));
      m.vertices.push_back(
          {radial * p.radius + glm::vec3(0, p.y, 0), n, {static_cast<float>(s) / kSegments, p.v}});
    }
  const std::uint32_t stride = kSegments + 1;
  for (std::uint32_t r = 0; r + 1 < profile.size(); ++r)
    for (std::uint32_t s = 0; s < kSegments; ++s) {
      // With 25 vertices to a ring and base 0, r = 1 and s = 2 give a = 27 and b = 52: triangles
      // 27, 28, 52 and 28, 53, 52.
      const std::uint32_t a = base + r * stride + s, b = a + stride;
      m.indices.insert(m.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
}

// A flat disc at height y facing `up` (+1 or -1).
void disc(MeshData& m, float y, float radius, float up) {
  // The cap has its own rim vertices, since the wall's vertices at the same places carry sideways
  // normals.
  const auto centre = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({{0, y, 0}, {0, up, 0}, {0.5f, 0.5f}});
  for (int s = 0; s <= kSegments; ++s) {
    const float a = 2 * kPi * static_cast<float>(s) / kSegments;
    m.vertices.push_back({{std::cos(a) * radius, y, std::sin(a) * radius},
                          {0, up, 0},
                          {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
  }
  // Rim vertices start at centre + 1. Angles run from +x towards +z, which is clockwise about +y,
  // so the upward disc takes each pair in reverse.
  for (std::uint32_t s = 0; s < kSegments; ++s)
    if (up > 0)
      m.indices.insert(m.indices.end(), {centre, centre + 2 + s, centre + 1 + s});
    else
      m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
}

// Half a sphere of `radius` about (0, centreY, 0): the top (dir +1) or the bottom (-1).
void hemisphere(std::vector<ProfilePoint>& profile, float centreY, float radius, float dir,
                float vFrom, float vTo) {
  // Both ends are included, giving 7 points. Either half runs downwards as lathe needs: the top
  // starts at its pole, the bottom at its equator.
  for (int r = 0; r <= kRings / 2; ++r) {
    const float t = static_cast<float>(r) / (kRings / 2);
    // From the pole (t = 0) down to the equator (t = 1) or the other way round.
    const float phi = dir > 0 ? (1 - t) * kPi / 2 : -t * kPi / 2;
    const float ny = std::sin(phi), nr = std::cos(phi);
    profile.push_back({centreY + ny * radius, nr * radius, ny, nr, vFrom + (vTo - vFrom) * t});
  }
}

MeshData sphere() {
  MeshData m;
  std::vector<ProfilePoint> p;
  for (int r = 0; r <= kRings; ++r) {
    const float phi = kPi / 2 - kPi * static_cast<float>(r) / kRings;
    p.push_back({std::sin(phi) * 0.5f, std::cos(phi) * 0.5f, std::sin(phi), std::cos(phi),
                 1 - static_cast<float>(r) / kRings});
  }
  lathe(m, p);
  return m;
}

MeshData capsule() {
  MeshData m;
  std::vector<ProfilePoint> p;
  // The top half ends at y = 0.5 and the bottom one starts at y = -0.5; lathe joins these two
  // equators into the straight wall, whose v runs from 0.75 to 0.25. The whole is 2 high and 1
  // across.
  hemisphere(p, 0.5f, 0.5f, 1, 1, 0.75f);
  hemisphere(p, -0.5f, 0.5f, -1, 0.25f, 0);
  lathe(m, p);
  return m;
}

MeshData cylinder(float halfHeight, float radius) {
  MeshData m;
  lathe(m, {{halfHeight, radius, 0, 1, 1}, {-halfHeight, radius, 0, 1, 0}});
  disc(m, halfHeight, radius, 1);
  disc(m, -halfHeight, radius, -1);
  return m;
}

// A cylinder turned to roll about x: y becomes x.
MeshData wheel() {
  MeshData m = cylinder(0.2f, 0.5f);
  for (auto& v : m.vertices) {
    // This is a quarter turn about z, not a mirroring, so the triangles still wind outwards. The
    // cap centre (0, 0.2, 0) goes to (0.2, 0, 0), making the wheel 0.4 wide.
    v.position = {v.position.y, -v.position.x, v.position.z};
    v.normal = {v.normal.y, -v.normal.x, v.normal.z};
  }
  return m;
}

MeshData flat(float halfSize) {
  MeshData m;
  // Here u x v points down, against the normal, so these triangles wind clockwise seen from above;
  // the sheet must not be marked closed.
  addQuad(m, {0, 0, 0}, {halfSize, 0, 0}, {0, 0, halfSize}, {0, 1, 0});  // u along x, v along z
  return m;
}

}  // namespace

// Names match exactly, case included.
Primitive primitiveFromName(std::string_view name) {
  if (name == "cube") return Primitive::Cube;
  if (name == "sphere") return Primitive::Sphere;
  if (name == "capsule") return Primitive::Capsule;
  if (name == "cylinder") return Primitive::Cylinder;
  if (name == "plane") return Primitive::Plane;
  if (name == "wheel") return Primitive::Wheel;
  if (name == "quad") return Primitive::Quad;
  if (name == "terrain") return Primitive::Terrain;
  return Primitive::None;
}

MeshData primitiveMesh(Primitive p) {
  MeshData m;
  switch (p) {
    case Primitive::Cube: m = cube(); break;
    case Primitive::Sphere: m = sphere(); break;
    case Primitive::Capsule: m = capsule(); break;
    case Primitive::Cylinder: m = cylinder(1.0f, 0.5f); break;
    case Primitive::Wheel: m = wheel(); break;
    // The sheets return early and so stay unclosed: they can be seen from both sides.
    case Primitive::Plane: return flat(5.0f);
    case Primitive::Quad: return flat(0.5f);
    case Primitive::Terrain:
    case Primitive::None: return m;
  }
  m.closed = true;
  return m;
}

MeshData heightFieldMesh(int columns, int rows, float cellSize, const std::vector<float>& heights) {
  MeshData m;
  // The size test comes first, so negative counts never reach the casts; multiplying as size_t
  // keeps a large grid from overflowing int.
  if (columns < 2 || rows < 2 ||
      heights.size() < static_cast<size_t>(columns) * static_cast<size_t>(rows))
    return m;
  // For 5 columns 2 apart x0 is -4, and the last column lands at +4.
  const float x0 = -0.5f * cellSize * static_cast<float>(columns - 1);
  const float z0 = -0.5f * cellSize * static_cast<float>(rows - 1);
  auto h = [&](int c, int r) {
    // Neighbours asked for beyond the border answer with the border's own height, so the normals
    // need no special case there.
    c = std::clamp(c, 0, columns - 1);
    r = std::clamp(r, 0, rows - 1);
    return heights[static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c)];
  };
  // Vertices go row after row, the order the indices below count on. A slope rising 1 per cell
  // along x, with cells of 1, gives (-2, 2, 0), a normal leaning back 45 degrees.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      // Central differences give a smooth normal without building the faces first.
      const glm::vec3 n = glm::normalize(
          glm::vec3(h(c - 1, r) - h(c + 1, r), 2 * cellSize, h(c, r - 1) - h(c, r + 1)));
      m.vertices.push_back(
          {{x0 + cellSize * static_cast<float>(c), h(c, r), z0 + cellSize * static_cast<float>(r)},
           n,
           {static_cast<float>(c) / static_cast<float>(columns - 1),
            static_cast<float>(r) / static_cast<float>(rows - 1)}});
    }
  const auto cols = static_cast<std::uint32_t>(columns);
  for (std::uint32_t r = 0; r + 1 < static_cast<std::uint32_t>(rows); ++r)
    for (std::uint32_t c = 0; c + 1 < cols; ++c) {
      // In a grid 4 columns wide, r = 1 and c = 2 give a = 6 and b = 10: triangles 6, 10, 7 and 7,
      // 10, 11, both counter-clockwise seen from above.
      const std::uint32_t a = r * cols + c, b = a + cols;
      m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  return m;
}

}  // namespace zep::gl
