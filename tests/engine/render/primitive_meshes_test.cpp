// The built-in meshes' geometry: each closed shape's normals are unit length and point out
// of it, its triangles wind outwards, its size is the one MeshRenderer promises, and a
// height field's grid is checked.
#include "engine/render/gl/primitive_meshes.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

using zep::gl::Primitive;

TEST(PrimitiveMeshes, NormalsAreUnitAndPointOutOfTheirShape) {
  struct Case {
    const char* name;
    glm::vec3 size;  // the bounding box it must fill
  };
  const Case cases[] = {{"cube", {1, 1, 1}},
                        {"sphere", {1, 1, 1}},
                        {"capsule", {1, 2, 1}},
                        {"cylinder", {1, 2, 1}},
                        {"wheel", {0.4f, 1, 1}}};
  for (const Case& c : cases) {
    const auto mesh = zep::gl::primitiveMesh(zep::gl::primitiveFromName(c.name));
    ASSERT_FALSE(mesh.indices.empty()) << c.name;
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const auto& v : mesh.vertices) {
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << c.name;
      // Convex and centred on the origin: outward normals never face the centre.
      EXPECT_GE(glm::dot(v.normal, v.position), -1e-4f) << c.name;
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    for (int a = 0; a < 3; ++a)
      EXPECT_NEAR(hi[a] - lo[a], c.size[a], 1e-4f) << c.name << " axis " << a;
    for (auto i : mesh.indices) ASSERT_LT(i, mesh.vertices.size()) << c.name;
    // Closed, and every triangle wound counter-clockwise seen from outside: the renderer
    // culls the faces turned away by their winding.
    EXPECT_TRUE(mesh.closed) << c.name;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
      const glm::vec3 a = mesh.vertices[mesh.indices[t]].position;
      const glm::vec3 b = mesh.vertices[mesh.indices[t + 1]].position;
      const glm::vec3 d = mesh.vertices[mesh.indices[t + 2]].position;
      EXPECT_GE(glm::dot(glm::cross(b - a, d - a), a + b + d), -1e-6f)
          << c.name << " triangle " << t / 3;
    }
  }
  const auto plane = zep::gl::primitiveMesh(Primitive::Plane);
  for (const auto& v : plane.vertices) EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
  EXPECT_FALSE(plane.closed) << "a plane is seen from both sides";
  EXPECT_EQ(zep::gl::primitiveFromName("teapot"), Primitive::None);
}

TEST(PrimitiveMeshes, AHeightFieldFollowsItsGridOrIsEmpty) {
  const auto m = zep::gl::heightFieldMesh(3, 2, 2.0f, {0, 1, 0, 0, 0, 0});
  ASSERT_EQ(m.vertices.size(), 6u);
  EXPECT_EQ(m.indices.size(), 2u * 2u * 3u);
  EXPECT_EQ(m.vertices[0].position, glm::vec3(-2, 0, -1));  // centred on the origin
  EXPECT_EQ(m.vertices[1].position, glm::vec3(0, 1, -1));
  EXPECT_TRUE(zep::gl::heightFieldMesh(1, 5, 1, std::vector<float>(5)).vertices.empty());
  EXPECT_TRUE(zep::gl::heightFieldMesh(3, 3, 1, std::vector<float>(8)).vertices.empty());
}

}  // namespace
