// The geometry of the built-in meshes a MeshRenderer names, and of height-field terrain, as
// plain vertex and index arrays (no GL here, so it is testable anywhere). Units are metres
// in the object's own space, y up; normals are unit length, texture coordinates run 0..1
// across a face (a plane's across its whole width). The closed shapes' triangles wind
// counter-clockwise seen from outside (about the outward normal, by the right-hand rule).
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

namespace zep::gl {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles
  // A closed convex solid: seen from outside it, its faces turned away are always behind
  // its faces turned to the viewer.
  bool closed = false;
};

enum class Primitive { None, Cube, Sphere, Capsule, Cylinder, Plane, Wheel, Quad, Terrain };

// "cube", "sphere", "capsule", "cylinder", "plane", "wheel", "quad", "terrain"; None else.
Primitive primitiveFromName(std::string_view name);

// The mesh of a primitive other than Terrain (which needs its grid) and None (empty).
MeshData primitiveMesh(Primitive p);

// A grid of columns x rows heights (row after row along z), cellSize apart, centred on the
// origin; empty when the grid is smaller than 2 x 2 or has too few heights.
MeshData heightFieldMesh(int columns, int rows, float cellSize, const std::vector<float>& heights);

}  // namespace zep::gl
